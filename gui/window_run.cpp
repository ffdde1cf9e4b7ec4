/*
 * Runs the chosen statements one after another and gathers their results in a WindowRun. The
 * settings are loaded once and shared by the whole run. A single statement returns straight after
 * its run, while several go through a YearChain, which sets their order and hands each run its
 * part. After the last turn the outcomes are written to one workbook beside the first statement
 * given.
 */
#include "gui/window_run.hpp"

#include <cstdio>
#include <exception>

#include "base/utf8_path.hpp"
#include "batch/portfolio.hpp"
#include "batch/year_chain.hpp"

namespace corvantis {

std::filesystem::path portfolio_path(const std::filesystem::path& first_statement,
                                     const LocalTime& now) {
    char name[64];
    // The time has no separators, as 9:03:07 becomes "090307". Two runs within the same second get
    // the same name.
    std::snprintf(name, sizeof name, "Corvantis_Portfolio_%04d-%02u-%02u_%02d%02d%02d.xlsx",
                  static_cast<int>(now.date.year()), static_cast<unsigned>(now.date.month()),
                  static_cast<unsigned>(now.date.day()), now.hour, now.minute, now.second);
    return first_statement.parent_path() / name;
}

WindowRun window_run(const std::vector<std::filesystem::path>& statements,
                     const std::function<Settings()>& load_settings, const LocalTime& now,
                     Progress& progress, const Starting& starting, bool by_tax_year) {
    WindowRun out;
    if (statements.empty()) return out;
    starting(0, 0);
    checkpoint(progress, {Stage::Settings});
    const Settings settings = load_settings();
    if (statements.size() == 1) {
        out.single = run(statements[0], settings, now, progress);
        progress.report({Stage::Totals});
        return out;
    }
    std::vector<std::string> shown;
    // Kept parallel to `statements`, so turn.item indexes both lists.
    for (const std::filesystem::path& path : statements) shown.push_back(utf8_of_path(path));
    YearChain chain(statements, shown, by_tax_year);
    for (std::size_t k = 0; k < chain.turns().size(); ++k) {
        const YearTurn& turn = chain.turns()[k];
        if (k > 0) starting(k, turn.item);
        try {
            const RunOutput output =
                run(statements[turn.item], settings, now, progress, chain.part(k));
            chain.done(k, &output.result);
            progress.report({Stage::Totals});
            out.outcomes.push_back(forecast_outcome(shown[turn.item], output));
        } catch (const Cancelled&) {
            // Caught ahead of the general handler, so that a cancel ends the whole run and is not
            // kept as one statement's failure.
            throw;
        } catch (const std::exception& e) {
            chain.done(k, nullptr, e.what());
            out.outcomes.push_back(failed_outcome(shown[turn.item], e.what()));
        }
        // Both ways of getting here have just added one outcome, so the last one belongs to this
        // turn.
        out.outcomes.back().year_group = turn.mark;
    }
    checkpoint(progress, {Stage::Saving});
    const std::filesystem::path path = portfolio_path(statements[0], now);
    try {
        write_portfolio(out.outcomes, path, now);
        // Set only once the workbook is written; a failure leaves it empty and still returns the
        // outcomes.
        out.portfolio = path;
    } catch (const std::exception& e) {
        out.portfolio_error = e.what();
    }
    return out;
}

}  // namespace corvantis

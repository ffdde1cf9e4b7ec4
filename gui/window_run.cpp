#include "gui/window_run.hpp"

#include <cstdio>
#include <exception>

#include "base/utf8_path.hpp"
#include "batch/portfolio.hpp"

namespace corvantis {

std::filesystem::path portfolio_path(const std::filesystem::path& first_statement,
                                     const LocalTime& now) {
    char name[64];
    std::snprintf(name, sizeof name, "Corvantis_Portfolio_%04d-%02u-%02u_%02d%02d%02d.xlsx",
                  static_cast<int>(now.date.year()), static_cast<unsigned>(now.date.month()),
                  static_cast<unsigned>(now.date.day()), now.hour, now.minute, now.second);
    return first_statement.parent_path() / name;
}

WindowRun window_run(const std::vector<std::filesystem::path>& statements,
                     const std::function<Settings()>& load_settings, const LocalTime& now,
                     Progress& progress, const std::function<void(std::size_t)>& starting) {
    WindowRun out;
    if (statements.empty()) return out;
    starting(0);
    checkpoint(progress, {Stage::Settings});
    const Settings settings = load_settings();
    if (statements.size() == 1) {
        out.single = run(statements[0], settings, now, progress);
        progress.report({Stage::Totals});
        return out;
    }
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (i > 0) starting(i);
        const std::string shown = utf8_of_path(statements[i]);
        try {
            const RunOutput output = run(statements[i], settings, now, progress);
            progress.report({Stage::Totals});
            out.outcomes.push_back(forecast_outcome(shown, output));
        } catch (const Cancelled&) {
            throw;
        } catch (const std::exception& e) {
            out.outcomes.push_back(failed_outcome(shown, e.what()));
        }
    }
    checkpoint(progress, {Stage::Saving});
    const std::filesystem::path path = portfolio_path(statements[0], now);
    try {
        write_portfolio(out.outcomes, path, now);
        out.portfolio = path;
    } catch (const std::exception& e) {
        out.portfolio_error = e.what();
    }
    return out;
}

}  // namespace corvantis

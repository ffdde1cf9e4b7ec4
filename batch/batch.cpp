#include "batch/batch.hpp"

#include <cstdio>
#include <exception>

#include "base/console_output.hpp"
#include "base/local_time.hpp"
#include "base/utf8_path.hpp"
#include "batch/json_line.hpp"
#include "batch/portfolio.hpp"
#include "batch/statement_outcome.hpp"
#include "batch/terminal_progress.hpp"
#include "batch/year_chain.hpp"
#include "run/run.hpp"
#include "settings/load_settings.hpp"

namespace corvantis {

namespace {

const std::string SEPARATOR(70, '-');

// Runs one item; a failure becomes the outcome's error, never an exception. Its tax year, when
// the run is taken by tax year, learns how it ended.
// A long statement shows a progress line on the error output while it runs, when that is a
// terminal.
StatementOutcome run_item(const BatchItem& item, const Settings& settings, YearChain& chain,
                          std::size_t turn, std::string& summary, bool show_progress) {
    if (!item.error.empty()) {
        chain.done(turn, nullptr, item.error);
        return failed_outcome(item.path, item.error);
    }
    try {
        TerminalProgress progress(item.path, show_progress);
        RunOutput output =
            run(path_of_utf8(item.path), settings, local_now(), progress, chain.part(turn));
        progress.finish();
        chain.done(turn, &output.result);
        summary = std::move(output.summary);
        return forecast_outcome(item.path, output);
    } catch (const std::exception& e) {
        chain.done(turn, nullptr, e.what());
        return failed_outcome(item.path, e.what());
    }
}

}  // namespace

std::string statement_error(const std::string& path, const std::string& message) {
    return "corvantis: " + path + ": " + message;
}

int run_batch(const std::vector<BatchItem>& items, const BatchOptions& options) {
    const Settings settings = load_settings();
    // A windowed build may have no standard output at all; then nothing is printed.
    const bool print = has_stdout();
    const bool show_progress = is_terminal(stderr);
    std::vector<std::filesystem::path> paths;
    std::vector<std::string> shown;
    for (const BatchItem& item : items) {
        paths.push_back(path_of_utf8(item.path));
        shown.push_back(item.path);
    }
    YearChain chain(paths, shown, options.tax_year);
    std::vector<StatementOutcome> outcomes;
    int status = 0;
    for (std::size_t k = 0; k < chain.turns().size(); ++k) {
        const YearTurn& turn = chain.turns()[k];
        std::string summary;
        StatementOutcome& outcome = outcomes.emplace_back(
            run_item(items[turn.item], settings, chain, k, summary, show_progress));
        outcome.year_group = turn.mark;
        if (print && options.json) print_text(stdout, json_line(outcome) + "\n");
        if (!outcome.ok()) {
            print_text(stderr, statement_error(outcome.statement, outcome.error) + "\n");
            status = 1;
            if (!options.keep_going) break;
        } else if (print && !options.json) {
            print_text(stdout, summary + " \n" + SEPARATOR + "\n");
        }
    }
    if (options.portfolio) write_portfolio(outcomes, *options.portfolio, local_now());
    return status;
}

}  // namespace corvantis

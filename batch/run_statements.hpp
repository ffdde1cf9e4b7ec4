// One run of statements, for the command line and the window alike: the settings read once, the
// clock read once, each statement forecast in turn (by tax year when asked), each outcome handed
// to an observer, and the portfolio written at the end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/progress.hpp"
#include "batch/batch_item.hpp"
#include "batch/run_options.hpp"
#include "batch/statement_outcome.hpp"
#include "run/run.hpp"
#include "settings/settings.hpp"

namespace corvantis {

// What a run came to.
struct RunEnd {
    // Every outcome, in the order run, when the options keep them or a portfolio is written;
    // otherwise none.
    std::vector<StatementOutcome> outcomes;
    std::size_t statements = 0;  // the statements run, kept or not
    std::size_t failed = 0;      // of those, the ones that failed
    // The portfolio written, when one was asked for and could be written; otherwise, when one
    // was asked for, why it could not be.
    std::optional<std::filesystem::path> portfolio;
    std::string portfolio_error;

    // Whether every statement run was forecast and the portfolio, if any, written.
    bool all_done() const;
};

// Follows a run. Its Progress side sees every step of the statement running (and the settings
// and the portfolio) and is asked whether to stop. Every call comes from the thread that runs.
class RunObserver : public Progress {
  public:
    // Statement `item` (its place among the items given) is the run's `turn`-th, from 0.
    virtual void started(std::size_t turn, std::size_t item) = 0;
    // How the statement ended. `forecast` holds its run (report path, summary, Result) when it
    // was forecast, and is null when it failed; the observer may move what it keeps out of it.
    // When several statements are forecast at once (jobs above 1), its Result is empty: it was
    // released on the statement's own thread as soon as the outcome was made.
    virtual void outcome(const StatementOutcome& outcome, RunOutput* forecast) = 0;
    // The run has ended (not called when it stops with Cancelled or the settings fail).
    virtual void finished(const RunEnd& end) = 0;
};

// Runs `items` with the settings of `load_settings` at one moment read from the clock, and with
// the PAN status list the options name, read after the settings and before any statement.
// Without keep_going the run stops after the first statement that fails. A failed statement is
// an outcome, never an exception; the failure of the settings or of the PAN status list (its
// message begins with the list's path) and Cancelled (when the observer asks to stop) pass
// through. Returns what `finished` was given.
RunEnd run_statements(const std::vector<BatchItem>& items, const RunOptions& options,
                      RunObserver& observer, const std::function<Settings()>& load_settings);

}  // namespace corvantis

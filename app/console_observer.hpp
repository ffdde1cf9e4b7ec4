// The command line's side of a run of statements: each statement's summary text (or JSON line)
// on standard output, each failure's error line on the error output, and the progress line of a
// statement that takes long, erased before its outcome is printed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/run_statements.hpp"
#include "batch/terminal_progress.hpp"

namespace corvantis {

class ConsoleObserver : public RunObserver {
  public:
    // `items` are the run's statements (kept by reference); `json` prints JSON lines instead of
    // the summary text.
    ConsoleObserver(const std::vector<BatchItem>& items, bool json);

    void started(std::size_t turn, std::size_t item) override;
    void report(const ProgressStep& step) override;
    void outcome(const StatementOutcome& outcome, RunOutput* forecast) override;
    void finished(const RunEnd& end) override;

  private:
    const std::vector<BatchItem>& items_;
    bool json_;
    bool print_;          // standard output exists (a windowed build may have none)
    bool show_progress_;  // the error output is a terminal
    std::optional<TerminalProgress> progress_;  // the running statement's progress line
};

// The error line of a failed statement: "corvantis: {path}: {message}".
std::string statement_error(const std::string& path, const std::string& message);
// The error line of the settings or the portfolio: the message after "corvantis: ", unless it
// starts with that already.
std::string program_error(const std::string& message);

}  // namespace corvantis

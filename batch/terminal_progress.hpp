// The command line's progress line: when the error output is a terminal and a statement takes
// longer than about a second, one line there says how far it has come ("corvantis: Q1.txt:
// checking rows 42 %"), rewritten in place and erased when the statement is done. Output that
// goes to a file or a pipe never gets it, so scripts and logs see the same as without it.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "base/progress.hpp"

namespace corvantis {

class TerminalProgress : public Progress {
  public:
    // `label` names the statement on the line; `enabled` false makes it silent.
    TerminalProgress(std::string label, bool enabled, std::FILE* out = stderr);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void report(const ProgressStep& step) override;
    // Erases the line, if one was shown.
    void finish();

  private:
    using Clock = std::chrono::steady_clock;
    std::string label_;
    bool enabled_;
    std::FILE* out_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_shown_{};
    std::string shown_;  // the text on the line now, empty when none
};

}  // namespace corvantis

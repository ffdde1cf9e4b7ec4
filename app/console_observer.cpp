/*
 * Prints a run's events as they arrive: a statement's start opens its progress line, steps update
 * it, the outcome erases it and prints the result, and the end of the run adds an error line if
 * the portfolio failed. The state of both output streams is asked once, at construction, so they
 * must be set up before then.
 */
#include "app/console_observer.hpp"

#include <cstdio>

#include "base/console_output.hpp"
#include "batch/json_line.hpp"

namespace corvantis {

namespace {

const std::string SEPARATOR(70, '-');

}  // namespace

ConsoleObserver::ConsoleObserver(const std::vector<BatchItem>& items, bool json)
    : items_(items), json_(json), print_(has_stdout()), show_progress_(is_terminal(stderr)) {}

void ConsoleObserver::started(std::size_t, std::size_t item) {
    progress_.emplace(items_[item].path, show_progress_);
}

void ConsoleObserver::report(const ProgressStep& step) {
    // Steps that arrive while no statement is open are dropped.
    if (progress_) progress_->report(step);
}

void ConsoleObserver::outcome(const StatementOutcome& outcome, RunOutput* forecast) {
    progress_.reset();  // erases the progress line
    // A failed statement gets a JSON line too, besides its error line below.
    if (print_ && json_) print_text(stdout, json_line(outcome) + "\n");
    // `forecast` is dereferenced only for a successful outcome in text mode.
    if (!outcome.ok())
        print_text(stderr, statement_error(outcome.statement, outcome.error) + "\n");
    else if (print_ && !json_)
        print_text(stdout, forecast->summary + " \n" + SEPARATOR + "\n");
}

void ConsoleObserver::finished(const RunEnd& end) {
    if (!end.portfolio_error.empty()) print_text(stderr, program_error(end.portfolio_error) + "\n");
}

std::string statement_error(const std::string& path, const std::string& message) {
    return "corvantis: " + path + ": " + message;
}

std::string program_error(const std::string& message) {
    return message.rfind("corvantis: ", 0) == 0 ? message : "corvantis: " + message;
}

}  // namespace corvantis

// What one click of "Generate Forecast" does away from the window's thread: the settings read
// afresh, then each chosen statement run and totalled; with several statements, a portfolio.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/local_time.hpp"
#include "base/progress.hpp"
#include "batch/statement_outcome.hpp"
#include "run/run.hpp"
#include "settings/settings.hpp"

namespace corvantis {

struct WindowRun {
    // One statement: its run, with the totals the result view shows.
    std::optional<RunOutput> single;
    // Several statements: one outcome each, in the order run, and the portfolio workbook
    // (absent when it could not be written; then portfolio_error says why).
    std::vector<StatementOutcome> outcomes;
    std::optional<std::filesystem::path> portfolio;
    std::string portfolio_error;
};

// The portfolio of a run of several statements started at `now`: beside `first_statement`,
// named "Corvantis_Portfolio_{YYYY-MM-DD}_{HHMMSS}.xlsx".
std::filesystem::path portfolio_path(const std::filesystem::path& first_statement,
                                     const LocalTime& now);

// Called before each statement of a run: the how-manieth it is (from 0) and its place among
// the statements given.
using Starting = std::function<void(std::size_t turn, std::size_t statement)>;

// Runs `statements` with the settings of `load_settings`, reporting to `progress` and stopping
// at its check points with Cancelled. `starting` is called before each statement. With one
// statement every failure passes through; with several, a statement's failure is kept in its
// outcome and the others still run, and only the settings' failure or Cancelled pass through.
// Several statements `by_tax_year` run as the command line's --tax-year runs them: each
// deductor's quarters of a year together, in quarter order, the later drawing on the earlier.
WindowRun window_run(const std::vector<std::filesystem::path>& statements,
                     const std::function<Settings()>& load_settings, const LocalTime& now,
                     Progress& progress, const Starting& starting, bool by_tax_year = false);

}  // namespace corvantis

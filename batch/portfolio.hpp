// The portfolio workbook: on the sheet Portfolio one row for every statement of a batch, in the
// order run, with its figures as its own report's Summary shows them and a link to that report,
// and a total row; before it the sheet Overview, which lists and charts the largest net
// payables and charts the totals by kind of default, by formula over that table.
#pragma once

#include <filesystem>
#include <vector>

#include "base/local_time.hpp"
#include "batch/statement_outcome.hpp"

namespace corvantis {

// Writes the portfolio at `path`, replacing any file there, as safely as a report: a failure
// leaves neither a half-written file nor a temporary one. `now` is the generated time it shows.
// Throws Error, writing nothing, when `outcomes` is empty.
void write_portfolio(const std::vector<StatementOutcome>& outcomes,
                     const std::filesystem::path& path, const LocalTime& now);

}  // namespace corvantis

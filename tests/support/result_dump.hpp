// A stable text form of a Result: every field of the header, of every row of every list, of the
// warnings and of the totals, one row to a line, each list headed by a line naming its columns;
// and the same for the portfolio's rows. Golden files hold it; a difference names the
// line that changed.
#pragma once

#include <string>
#include <vector>

#include "batch/statement_outcome.hpp"
#include "forecast/result.hpp"

namespace corvantis::test {

std::string dump_result(const Result& result);

// The line that names a statement of a run, and its tax-year group, before its Result's dump.
std::string dump_statement(const std::string& statement, const std::string& year_group);

// The portfolio's rows for `outcomes`, each column as the portfolio shows it (the report's link
// as its file name).
std::string dump_portfolio(const std::vector<StatementOutcome>& outcomes);

}  // namespace corvantis::test

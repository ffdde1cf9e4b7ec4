// A stable text form of a Result: every field of the header, of every row of every list, of the
// warnings and of the totals, one row to a line. Golden files hold it; a difference names the
// line that changed.
#pragma once

#include <string>

#include "forecast/result.hpp"

namespace corvantis::test {

std::string dump_result(const Result& result);

}  // namespace corvantis::test

// The checks that compare rows with each other rather than look at one row.
#pragma once

#include "forecast/engine_values.hpp"
#include "forecast/result.hpp"
#include "statement/records.hpp"

namespace corvantis {

// Unrelated names quoted for one PAN, then identical rows. Their warnings come after those of
// identity_checks and before those of the row pass.
void row_comparison_checks(const StatementRecords& records, const EngineValues& values,
                           Result& result);

}  // namespace corvantis

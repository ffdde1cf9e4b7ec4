// One pass over all deductee rows: the checks of each row and the rate it should have borne.
#pragma once

#include "base/progress.hpp"
#include "forecast/engine_values.hpp"
#include "forecast/result.hpp"
#include "forecast/tax_year.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// The row checks (dates, amounts, late deduction, PAN errors), then the rate assessment of each
// row that has a section rule. Reports its progress as the Checking stage and stops at its check
// points when `progress` asks. A statement forecast with the others of its tax year also leaves
// its share and raises the year's threshold warnings at the end of the pass.
void row_pass(const StatementRecords& records, const Settings& settings, const EngineValues& values,
              Result& result, Progress& progress = no_progress(), const TaxYearPart& year = {});

}  // namespace corvantis

// What a statement's row pass leaves for the later quarters of its tax year, and the annual
// thresholds that only the whole year's payments cross.
#pragma once

#include "forecast/engine_values.hpp"
#include "forecast/rate_state.hpp"
#include "forecast/result.hpp"
#include "forecast/tax_year.hpp"
#include "settings/settings.hpp"

namespace corvantis {

// After the row pass of a statement forecast with the others of its tax year: the share it
// leaves for the later quarters (when asked for), and a warning for each PAN and section whose
// annual threshold the year's payments cross while rows without TDS passed within it.
void tax_year_figures(const RateState& state, const Settings& settings, const EngineValues& values,
                      const TaxYearPart& year, Result& result);

}  // namespace corvantis

// The tables that decide a row's required rate: non-residents, and residents with their
// certificates and thresholds.
#pragma once

#include <optional>

#include "forecast/engine_values.hpp"
#include "forecast/rate_decision.hpp"
#include "forecast/rate_state.hpp"
#include "forecast/result.hpp"
#include "forecast/row_context.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// Form 144: the required rate of a non-resident row; `stmt` is the rate in the file.
RateDecision nr_required_rate(const DeducteeRow& row, const RowContext& context, double stmt,
                              const EngineValues& values);

// Form 140 and every other form: the required rate, or none when the row ends without one.
std::optional<RateDecision> resident_required_rate(const DeducteeRow& row,
                                                   const RowContext& context, double stmt,
                                                   RateState& state, const Settings& settings,
                                                   const EngineValues& values, Result& result);

}  // namespace corvantis

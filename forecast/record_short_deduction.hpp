// The short deduction of a row at its required rate, with its category, interest and texts.
#pragma once

#include "forecast/engine_values.hpp"
#include "forecast/rate_decision.hpp"
#include "forecast/rate_state.hpp"
#include "forecast/result.hpp"
#include "forecast/row_context.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// TDS required, short deduction, category, interest, basis and fix texts, and the
// ShortDeductionRow when the row is short by more than a paisa.
void record_short_deduction(const DeducteeRow& row, const RowContext& context, double stmt,
                            const RateDecision& decision, const RateState& state,
                            const Settings& settings, const EngineValues& values, Result& result);

}  // namespace corvantis

// Lower-deduction certificates under section 395(1): validity, limit and consumption across the
// file, in the order of the row pass.
#pragma once

#include "forecast/rate_decision.hpp"
#include "forecast/rate_state.hpp"
#include "forecast/result.hpp"
#include "forecast/row_context.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// A certificate row without PAN error: missing certificate, validity, consumption and limit.
RateDecision certificate_rate(const DeducteeRow& row, const RowContext& context, double stmt,
                              RateState& state, const Settings& settings, Result& result);

}  // namespace corvantis

// Sections meant for one PAN category quoted for a deductee of the other.
#pragma once

#include "forecast/result.hpp"
#include "forecast/row_context.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// The section's PAN category against the deductee's (Form 140 path).
void section_pan_warnings(const DeducteeRow& row, const RowContext& context,
                          const Settings& settings, Result& result);

}  // namespace corvantis

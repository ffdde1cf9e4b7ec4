// The fee for filing the statement after its due date.
#pragma once

#include "forecast/engine_values.hpp"
#include "forecast/result.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// The fee per day from the due date to the filing date, at most the tax of the challans, and
// its note.
void late_fee(const StatementRecords& records, const Settings& settings, const EngineValues& values,
              Result& result);

}  // namespace corvantis

// The header block of the report: who filed the statement, for which period, and when the
// forecast was made.
#pragma once

#include <string>

#include "base/local_time.hpp"
#include "forecast/engine_values.hpp"
#include "forecast/result.hpp"
#include "statement/records.hpp"

namespace corvantis {

// Sets the statement's identity, its counts and the header block's 13 (label, value) pairs;
// `source` is the statement's path as shown, `now` the moment of the forecast.
void fill_header(const StatementRecords& records, const std::string& source,
                 const EngineValues& values, const LocalTime& now, Result& result);

}  // namespace corvantis

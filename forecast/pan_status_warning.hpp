// The statement's PANs whose status the deductor's PAN status list words in a way the program
// does not know.
#pragma once

#include "forecast/engine_values.hpp"
#include "forecast/result.hpp"
#include "statement/records.hpp"

namespace corvantis {

// The warning area of what the PAN status list adds to a statement's warnings.
inline constexpr std::string_view PAN_STATUS_AREA = "PAN";

// One "Low" warning when the statement quotes PANs whose status in the list is unknown: how many
// such PANs and up to three of the status texts. Such PANs are forecast as if their status
// were fine. Nothing without a list.
void pan_status_warning(const StatementRecords& records, const EngineValues& values,
                        Result& result);

}  // namespace corvantis

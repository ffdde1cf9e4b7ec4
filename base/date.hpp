// The calendar date every layer passes around.
#pragma once

#include <chrono>
#include <optional>

namespace corvantis {

using Date = std::chrono::year_month_day;
using OptDate = std::optional<Date>;

}  // namespace corvantis

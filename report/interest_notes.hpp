// The interest rates in force, stated in the report's notes.
#pragma once

#include <string>
#include <string_view>

#include "forecast/result.hpp"

namespace corvantis {

// A rate as a note states it: a number as its shortest decimal (1 -> "1", 1.5 -> "1.5",
// 0.75 -> "0.75"), a setting that is no number as the settings file holds it.
std::string rate_text(const RateInForce& rate);

// `note` with each of {short_deduction}, {short_payment}, {late_deduction} and {late_payment}
// replaced by that rate in force.
std::string with_interest_rates(std::string_view note, const InterestRates& rates);

}  // namespace corvantis

// The forms in which numbers and dates are inserted into messages, sheet texts and captions.
#pragma once

#include <string>

#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// Two decimals, commas between groups of three digits: 1234567.5 -> "1,234,567.50"; grouped the
// Indian way, three digits and then pairs: "12,34,567.50".
std::string fmt_amount(double x, DigitGrouping grouping = DigitGrouping::International);
// Whole number, halves to even, with comma groups: 1234.4 -> "1,234".
std::string fmt_rupees(double x, DigitGrouping grouping = DigitGrouping::International);
// Shortest general form with at most six significant digits: 10.0 -> "10", 0.1 -> "0.1".
std::string fmt_rate(double x);
// Display date: "07-May-2026".
std::string fmt_date(const Date& d);
// A whole number as plain decimal digits (no grouping): 3.0 -> "3".
std::string fmt_whole(double x);

}  // namespace corvantis

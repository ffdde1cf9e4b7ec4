// The value forms in which the engine reads statement fields: number, whole number, date, field.
#pragma once

#include <string_view>

#include "statement/records.hpp"

namespace corvantis {

// A decimal number: optional sign, digits with an optional fraction, optional exponent, blanks
// around it allowed. Anything else (thousands commas, "nan", "inf", an overflow) reads as 0.
double num(std::string_view text);
// The number truncated toward zero (never negative zero).
double whole(std::string_view text);
// Exactly eight digits DDMMYYYY forming a real calendar date; anything else is absent.
OptDate d8(std::string_view text);
// The trimmed field at `position` of a header record; empty beyond the end of the line.
std::string_view field(const HeaderRecord& record, std::size_t position);

}  // namespace corvantis

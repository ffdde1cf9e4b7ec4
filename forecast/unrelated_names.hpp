// One PAN quoted for deductees whose names have no word in common.
#pragma once

#include <span>

#include "forecast/result.hpp"
#include "statement/records.hpp"

namespace corvantis {

// Warns once per well-formed PAN, in order of the PAN's first row, when two of the distinct
// names quoted with it share no word (name_tokens). `higher` is the rate CPC applies then.
void unrelated_names_check(std::span<const DeducteeRow> rows, double higher, Result& result);

}  // namespace corvantis

// The words of a deductee name that count when two names quoted for one PAN are compared.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace corvantis {

// Words that never count when names are compared (titles and company-form words), sorted.
inline constexpr std::array<std::string_view, 19> NAME_STOP = {
    "AND", "CO", "COMPANY", "DR",      "INDIA", "LIMITED", "LLP", "LTD", "M/S", "MR",
    "MRS", "MS", "OF",      "PRIVATE", "PVT",   "SHRI",    "SMT", "SRI", "THE"};

// The name upper-cased and split at every character other than A-Z and 0-9; pieces of one
// character and stop words dropped. Sorted, without repeats. Empty for a name of stop words
// and single letters only.
std::vector<std::string> name_tokens(std::string_view name);

}  // namespace corvantis

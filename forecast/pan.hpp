// The permanent account number: its pattern and what its fourth letter says.
#pragma once

#include <string_view>

namespace corvantis {

// PAN_RE: three capitals, a category letter from A B C F G H J L P T, a capital, four digits,
// a capital; ASCII only, exactly ten characters.
bool is_well_formed_pan(std::string_view pan);

}  // namespace corvantis

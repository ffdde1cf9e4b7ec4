// What a PAN status list's status text means.
#pragma once

#include <string_view>

#include "panlist/pan_list.hpp"

namespace corvantis {

// The status that `text` words, case-insensitively: "inoperative" first, then the words of an
// invalid PAN, then those of a fine one; anything else is unknown.
PanStatus classify_status(std::string_view text);

// The worse of two statuses: invalid, inoperative, unknown, fine.
constexpr PanStatus worse_status(PanStatus a, PanStatus b) {
    return static_cast<int>(a) >= static_cast<int>(b) ? a : b;
}

// Whether `text` holds `word` (ASCII, lower case), ignoring the case of `text`'s ASCII letters.
bool contains_ascii_nocase(std::string_view text, std::string_view word);

}  // namespace corvantis

// Texts as a cell can hold them: valid UTF-8, no control characters, at most 32,767 characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvantis {

// The most characters (UTF-16 code units, as the spreadsheet counts them) a cell can hold.
inline constexpr std::size_t MAX_CELL_CHARS = 32767;

// Writes into `out` the text to store for `text` and returns the number of characters the cell
// shows. Control characters other than tab and line feed become their visible symbols (U+0001
// shows as U+2401), bytes that are not UTF-8 become U+FFFD, a literal escape such as "_x0041_"
// is protected so that it shows as written, and a text too long for a cell is cut and ends in a
// marker saying how many characters were left out.
std::size_t cell_text(std::string_view text, std::string& out);

// Number of characters (code points) of a UTF-8 text.
std::size_t char_count(std::string_view utf8);

}  // namespace corvantis

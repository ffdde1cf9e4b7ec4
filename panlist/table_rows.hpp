// The rows of a spreadsheet or CSV file as the list's readers hand them on: only the cells that
// hold text, each with its column, so that a row's cost follows the bytes that gave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvantis {

// Excel's limits, which no list beyond them can have come from.
constexpr std::uint32_t MAX_COLUMNS = 16384;       // A to XFD
constexpr std::size_t MAX_CELL_BYTES = 32767 * 4;  // 32,767 characters of up to 4 bytes each

// Named apart from the report's Cell: two classes of one name in one program break the program
// (each library's copies of their vector code would take the other's size).
struct ListCell {
    std::uint32_t column = 0;  // 0 for A
    std::string text;
};
using Cells = std::vector<ListCell>;

// Takes row `number` (1 for the first); false to stop reading.
using RowSink = std::function<bool(std::size_t number, Cells& cells)>;

}  // namespace corvantis

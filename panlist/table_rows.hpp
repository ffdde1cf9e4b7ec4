// The rows of a spreadsheet or CSV file as the list's readers hand them on: only the cells that
// hold text, each with its column, the text referred to where the reader holds it (a shared
// string is never copied per cell that uses it), so that a row's cost follows the bytes that
// gave it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace corvantis {

// Excel's limits, which no list beyond them can have come from.
constexpr std::uint32_t MAX_COLUMNS = 16384;       // A to XFD
constexpr std::size_t MAX_CELL_BYTES = 32767 * 4;  // 32,767 characters of up to 4 bytes each

// What the cells of one row, and of all rows, may hold, counting a shared string once per cell
// that uses it: far above any PAN status list, far below what a small file could make its
// references add up to.
constexpr std::size_t MAX_ROW_TEXT_BYTES = std::size_t{16} << 20;
constexpr std::size_t MAX_SHEET_TEXT_BYTES = std::size_t{1} << 30;

// Named apart from the report's Cell: two classes of one name in one program break the program
// (each library's copies of their vector code would take the other's size).
struct ListCell {
    std::uint32_t column = 0;  // 0 for A
    std::string_view text;     // valid while the row is handed on
};
using Cells = std::vector<ListCell>;

// The text of the rows read so far, within the limits above.
struct TextCount {
    std::string_view holder;  // what the messages say has the rows: "the file ", or "" after
                              // "the part xl/worksheets/sheet1.xml "
    std::size_t row = 0, sheet = 0;
    // Counts a cell's `bytes` of text; fails when its row or the sheet now holds too much.
    void add(std::size_t bytes);
};

// Takes row `number` (1 for the first); false to stop reading.
using RowSink = std::function<bool(std::size_t number, Cells& cells)>;

}  // namespace corvantis

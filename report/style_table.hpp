// The styling of a table: a column header row of white bold text on navy, and a body of small
// bordered cells aligned to the top.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include <xlsxwriter.h>

#include "report/styles.hpp"

namespace corvantis {

// Body cells wrap only when they show more than this many characters.
inline constexpr std::size_t WRAP_AFTER = 25;
inline constexpr double HEADER_ROW_HEIGHT = 42;

// The style of a body cell of a column with number format `num_format` (may be empty).
CellStyle body_style(std::string_view num_format, bool wrap, bool date);

// The formats of one table, ready before its rows are written (rows are written once, in order,
// already styled).
struct TableStyle {
    lxw_format* header = nullptr;
    // Per column: [wrapped][date] body format.
    std::vector<std::array<std::array<lxw_format*, 2>, 2>> body;
    std::vector<std::string_view> num_formats;

    lxw_format* cell(std::size_t col, bool wrap, bool date) const { return body[col][wrap][date]; }
};

// Prepares the table whose column header row is `first_row` (zero-based): sets the column
// widths (first width for column A) and the header row's height, and returns the formats of
// the header and body cells. `num_formats` gives each column's body number format (empty for
// none); it may be shorter than `widths` or empty.
TableStyle style_table(Styles& styles, lxw_worksheet* ws, lxw_row_t first_row,
                       std::span<const double> widths,
                       std::span<const std::string_view> num_formats);

}  // namespace corvantis

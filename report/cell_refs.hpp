// Cell references as formulas quote them, spelled by the workbook library's own utilities.
#pragma once

#include <string>
#include <string_view>

#include <xlsxwriter.h>

namespace corvantis {

// The cell at a zero-based row and column: "L9" for row 8, column 11.
std::string cell_ref(lxw_row_t row, lxw_col_t col);
// The cells from the first to the last, always with both ends: "L6:L6", "E19:E25".
std::string range_ref(lxw_row_t first_row, lxw_col_t first_col, lxw_row_t last_row,
                      lxw_col_t last_col);
// A cell of another sheet, its name quoted where a formula needs it: "'Short Deduction'!L9".
std::string sheet_cell_ref(std::string_view sheet, lxw_row_t row, lxw_col_t col);
// A range of a sheet, fixed by $ signs, as charts and look-ups quote it: "Portfolio!$O$5:$O$9".
std::string sheet_range_ref(std::string_view sheet, lxw_row_t first_row, lxw_col_t first_col,
                            lxw_row_t last_row, lxw_col_t last_col);

}  // namespace corvantis

#include "report/cell_refs.hpp"

#include <cstdlib>
#include <memory>

#include "base/error.hpp"

namespace corvantis {

std::string cell_ref(lxw_row_t row, lxw_col_t col) {
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(name, row, col);
    return name;
}

std::string range_ref(lxw_row_t first_row, lxw_col_t first_col, lxw_row_t last_row,
                      lxw_col_t last_col) {
    // lxw_rowcol_to_range writes a one-cell range as one cell; the sums keep both ends.
    return cell_ref(first_row, first_col) + ":" + cell_ref(last_row, last_col);
}

namespace {

// The sheet's name quoted where a formula needs it, with the "!" that follows it.
std::string sheet_prefix(std::string_view sheet) {
    const std::unique_ptr<char, decltype(&std::free)> quoted(
        lxw_quote_sheetname(std::string(sheet).c_str()), &std::free);
    if (!quoted) throw Error("Could not write the report: out of memory");
    return std::string(quoted.get()) + "!";
}

}  // namespace

std::string sheet_cell_ref(std::string_view sheet, lxw_row_t row, lxw_col_t col) {
    return sheet_prefix(sheet) + cell_ref(row, col);
}

std::string sheet_range_ref(std::string_view sheet, lxw_row_t first_row, lxw_col_t first_col,
                            lxw_row_t last_row, lxw_col_t last_col) {
    char first[LXW_MAX_CELL_NAME_LENGTH];
    char last[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell_abs(first, first_row, first_col, 1, 1);
    lxw_rowcol_to_cell_abs(last, last_row, last_col, 1, 1);
    return sheet_prefix(sheet) + first + ":" + last;
}

}  // namespace corvantis

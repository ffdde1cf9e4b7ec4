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

std::string sheet_cell_ref(std::string_view sheet, lxw_row_t row, lxw_col_t col) {
    const std::unique_ptr<char, decltype(&std::free)> quoted(
        lxw_quote_sheetname(std::string(sheet).c_str()), &std::free);
    if (!quoted) throw Error("Could not write the report: out of memory");
    return std::string(quoted.get()) + "!" + cell_ref(row, col);
}

}  // namespace corvantis

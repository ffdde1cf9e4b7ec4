// The builder of a detail sheet: title block, column headers in row 5, one sheet row per
// record from row 6, and a total row whose sums are formulas.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <xlsxwriter.h>

#include "base/progress.hpp"
#include "forecast/result.hpp"
#include "report/cells.hpp"
#include "report/styles.hpp"

namespace corvantis {

// The columns whose totals the Summary fetches, named by what they hold.
enum class ColumnId {
    None,
    ShortDeduction,
    ShortDeductionInterest,
    ShortPayment,
    ShortPaymentInterest,
    LateDeductionInterest,
    LatePaymentInterestDue,
    LatePaymentInterestPaid,
};

// One column of a detail sheet.
struct ColumnSpec {
    std::string_view header;
    double width = 0;             // characters
    std::string_view num_format;  // body number format; empty for none
    bool sum = false;             // the total row sums this column
    bool date = false;            // holds dates
    ColumnId id = ColumnId::None;
};

struct DetailSheetSpec {
    std::string_view name;
    std::string_view heading;
    std::string_view note;  // may name interest rates: see with_interest_rates
    std::span<const ColumnSpec> columns;
};

// The zero-based column of `spec` that holds `id`. Used in a constant expression, a sheet
// without that column is a compile error.
constexpr lxw_col_t column_of(const DetailSheetSpec& spec, ColumnId id) {
    for (std::size_t c = 0; c < spec.columns.size(); ++c)
        if (spec.columns[c].id == id) return static_cast<lxw_col_t>(c);
    throw std::logic_error("the sheet has no such column");
}

// The most rows a sheet can hold, and how many of them a detail sheet's list may use (five
// title and header rows above it, the total row below it).
inline constexpr std::size_t MAX_SHEET_ROWS = 1048576;
inline constexpr std::size_t MAX_LIST_ROWS = MAX_SHEET_ROWS - 6;

// A cell of a record, with an optional fill on top of the table styling.
struct Cell {
    CellValue value;
    std::uint32_t fill = NO_COLOUR;
};

// Fills `cells` (one per column, all empty on entry) with the fields of record `index`.
using RecordCells = std::function<void(std::size_t index, std::span<Cell> cells)>;

struct DetailSheet {
    const DetailSheetSpec* spec = nullptr;
    lxw_worksheet* sheet = nullptr;
    std::size_t count = 0;       // records listed
    lxw_row_t total_row = 0;     // zero-based
    std::vector<double> totals;  // per column, the value of its total formula (0 without one)
};

inline constexpr std::string_view NO_DEFAULTS = "No defaults found for this category.";

// Which sheet of the report a detail sheet is, for the progress of its writing.
struct SheetProgress {
    Progress& progress = no_progress();
    int part = 0;
    int parts = 0;
};

// Appends the sheet `spec.name` holding `count` records. `total_label` goes into A of the total
// row; `note`, when not empty, stands under the title instead of the sheet's own. Fails with corvantis::Error when the list does not fit on a sheet. Reports the Writing
// stage to `progress` as it goes and stops with Cancelled at a check point when it asks.
DetailSheet detail_sheet(lxw_workbook* workbook, Styles& styles, const DetailSheetSpec& spec,
                         const Result& result, std::size_t count, const RecordCells& record,
                         std::string_view total_label = "Total", SheetProgress progress = {},
                         std::string_view note = {});

// Fails when `count` records do not fit on the sheet `name`.
void check_fits(std::string_view name, std::size_t count);

}  // namespace corvantis

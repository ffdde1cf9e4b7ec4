// The Summary sheet: header block, the defaults table totalled by formula from the detail
// sheets, warning counts, notes and footer.
#pragma once

#include <string_view>

#include <xlsxwriter.h>

#include "forecast/result.hpp"
#include "report/detail_sheets.hpp"
#include "report/styles.hpp"

namespace corvantis {

inline constexpr std::string_view SUMMARY_SHEET_NAME = "Summary";

// Fills the (empty) Summary sheet `ws` and returns its last row (zero-based). Its formulas
// quote the total rows of `details`, and the totals computed there are stored as the formulas'
// cached results.
lxw_row_t summary_sheet(lxw_worksheet* ws, Styles& styles, const Result& result,
                        const DetailSheets& details);

}  // namespace corvantis

// The seven detail sheets of the report, built from one Result.
#pragma once

#include <vector>

#include <xlsxwriter.h>

#include "forecast/result.hpp"
#include "report/detail_sheet.hpp"
#include "report/styles.hpp"

namespace corvantis {

// The sheets the Summary's formulas point at.
struct DetailSheets {
    DetailSheet sd;  // Short Deduction
    DetailSheet sp;  // Short Payment
    DetailSheet lp;  // Interest Late Payment
    DetailSheet ld;  // Interest Late Deduction
};

// Fails with corvantis::Error, naming the sheet, when a list of `result` does not fit a sheet.
void check_detail_sheets_fit(const Result& result);

// Appends the seven detail sheets in report order.
DetailSheets detail_sheets(lxw_workbook* workbook, Styles& styles, const Result& result);

// The warnings in report order: by severity (High, Medium, Low, Info), in raised order within one.
std::vector<const WarningRow*> sorted_warnings(const Result& result);

}  // namespace corvantis

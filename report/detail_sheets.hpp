// The seven detail sheets of the report, built from one Result.
#pragma once

#include <vector>

#include <xlsxwriter.h>

#include "forecast/result.hpp"
#include "report/detail_sheet.hpp"
#include "report/styles.hpp"

namespace corvantis {

// The seven detail sheets as built, in report order.
using DetailSheets = std::vector<DetailSheet>;

// The sheet built from `spec`.
const DetailSheet& sheet_of(const DetailSheets& sheets, const DetailSheetSpec& spec);

// Fails with corvantis::Error, naming the sheet, when a list of `result` does not fit a sheet.
void check_detail_sheets_fit(const Result& result);

// The records of one detail sheet: its layout, how many there are, and how to fill the cells of
// one of them.
struct DetailRecords {
    const DetailSheetSpec* spec = nullptr;
    std::size_t count = 0;
    RecordCells cells;
    std::string total_label = "Total";
};

// The seven detail sheets' records in report order. Their cells read `result` and `warnings`
// (the result's sorted_warnings), which must outlive them.
std::vector<DetailRecords> detail_records(const Result& result,
                                          const std::vector<const WarningRow*>& warnings);

// Appends the seven detail sheets in report order.
DetailSheets detail_sheets(lxw_workbook* workbook, Styles& styles, const Result& result,
                           Progress& progress = no_progress());

// The warnings in report order: by severity (High, Medium, Low, Info), in raised order within one.
std::vector<const WarningRow*> sorted_warnings(const Result& result);

}  // namespace corvantis

// The columns of the seven detail sheets: header, width, number format, sum and date flags.
// Each entry: header, width, number format, summed, date column, and the id of a column whose
// total the Summary fetches.
// Column A holds the first field of the sheet's row record, and so on in field order.
#pragma once

#include <array>

#include "report/detail_sheet.hpp"

namespace corvantis {

inline constexpr std::array SD_COLUMNS{
    ColumnSpec{"CD Sr.", 6, "", false, false},
    ColumnSpec{"DD Sr.", 6, "", false, false},
    ColumnSpec{"PAN", 12, "", false, false},
    ColumnSpec{"Deductee", 30, "", false, false},
    ColumnSpec{"Section", 8, "", false, false},
    ColumnSpec{"Date of payment", 11, "", false, true},
    ColumnSpec{"Amount paid (Rs)", 14, AMT, true, false},
    ColumnSpec{"TDS deducted (Rs)", 13, AMT, true, false},
    ColumnSpec{"Rate in file (%)", 9, RATE_FMT, false, false},
    ColumnSpec{"Rate required (%)", 9, RATE_FMT, false, false},
    ColumnSpec{"TDS required (Rs)", 13, AMT, true, false},
    ColumnSpec{"Short deduction (Rs)", 12, AMT, true, false, ColumnId::ShortDeduction},
    ColumnSpec{"Months (interest)", 8, COUNT_FMT, false, false},
    ColumnSpec{"Interest est. (Rs)", 10, INT, true, false, ColumnId::ShortDeductionInterest},
    ColumnSpec{"Category", 20, "", false, false},
    ColumnSpec{"Basis", 40, "", false, false},
    ColumnSpec{"How to fix", 34, "", false, false},
};

inline constexpr std::array PAN_COLUMNS{
    ColumnSpec{"CD Sr.", 6, "", false, false},
    ColumnSpec{"DD Sr.", 6, "", false, false},
    ColumnSpec{"PAN in file", 13, "", false, false},
    ColumnSpec{"Deductee", 34, "", false, false},
    ColumnSpec{"Section", 8, "", false, false},
    ColumnSpec{"Amount paid (Rs)", 14, AMT, true, false},
    ColumnSpec{"TDS (Rs)", 12, AMT, true, false},
    ColumnSpec{"Issue", 34, "", false, false},
};

inline constexpr std::array SP_COLUMNS{
    ColumnSpec{"CD Sr.", 6, "", false, false},
    ColumnSpec{"BSR code", 10, "", false, false},
    ColumnSpec{"Challan serial", 10, "", false, false},
    ColumnSpec{"Challan date", 12, "", false, true},
    ColumnSpec{"Challan TDS amount (Rs)", 15, AMT, false, false},
    ColumnSpec{"TDS tagged by deductee rows (Rs)", 15, AMT, false, false},
    ColumnSpec{"Short payment (Rs)", 13, AMT, true, false, ColumnId::ShortPayment},
    ColumnSpec{"Interest est. (Rs)", 11, INT, true, false, ColumnId::ShortPaymentInterest},
    ColumnSpec{"Reason", 40, "", false, false},
    ColumnSpec{"How to fix", 40, "", false, false},
};

inline constexpr std::array LP_COLUMNS{
    ColumnSpec{"CD Sr.", 6, "", false, false},
    ColumnSpec{"BSR code", 10, "", false, false},
    ColumnSpec{"Challan serial", 10, "", false, false},
    ColumnSpec{"Deposit date", 12, "", false, true},
    ColumnSpec{"TDS in challan (Rs)", 15, AMT, false, false},
    ColumnSpec{"Interest due (Rs)", 14, INT, true, false, ColumnId::LatePaymentInterestDue},
    ColumnSpec{"Interest paid in challan (Rs)", 16, INT, true, false,
               ColumnId::LatePaymentInterestPaid},
    ColumnSpec{"Interest short (Rs)", 14, INT, true, false},
};

inline constexpr std::array LD_COLUMNS{
    ColumnSpec{"CD Sr.", 6, "", false, false},
    ColumnSpec{"DD Sr.", 6, "", false, false},
    ColumnSpec{"PAN", 12, "", false, false},
    ColumnSpec{"Deductee", 30, "", false, false},
    ColumnSpec{"Section", 8, "", false, false},
    ColumnSpec{"Date of payment", 12, "", false, true},
    ColumnSpec{"Date of deduction", 12, "", false, true},
    ColumnSpec{"TDS (Rs)", 12, AMT, true, false},
    ColumnSpec{"Months", 8, COUNT_FMT, false, false},
    ColumnSpec{"Interest (Rs)", 12, INT, true, false, ColumnId::LateDeductionInterest},
};

inline constexpr std::array WARNING_COLUMNS{
    ColumnSpec{"Severity", 9, "", false, false},
    ColumnSpec{"Area", 16, "", false, false},
    ColumnSpec{"CD Sr.", 7, "", false, false},
    ColumnSpec{"DD Sr.", 7, "", false, false},
    ColumnSpec{"PAN", 12, "", false, false},
    ColumnSpec{"Deductee", 28, "", false, false},
    ColumnSpec{"Issue / risk", 70, "", false, false},
    ColumnSpec{"Suggested action", 38, "", false, false},
};

inline constexpr std::array CHALLAN_COLUMNS{
    ColumnSpec{"CD Sr.", 6, "", false, false},
    ColumnSpec{"BSR code", 10, "", false, false},
    ColumnSpec{"Challan serial", 10, "", false, false},
    ColumnSpec{"Challan date", 12, "", false, true},
    ColumnSpec{"TDS (Rs)", 14, AMT, true, false},
    ColumnSpec{"Interest (Rs)", 12, AMT, true, false},
    ColumnSpec{"Total deposited (Rs)", 14, AMT, true, false},
    ColumnSpec{"TDS tagged by deductees (Rs)", 15, AMT, true, false},
    ColumnSpec{"Deductee rows", 9, "", false, false},
    ColumnSpec{"Rows per challan record", 10, "", false, false},
};

inline constexpr DetailSheetSpec SD_SHEET{
    "Short Deduction", "Short Deduction - forecast",
    "TDS required = amount x required rate, to the paisa (as CPC computes). Interest @ "
    "{short_deduction}% per month or part, estimated up to the date on the Summary.",
    SD_COLUMNS};
inline constexpr DetailSheetSpec PAN_SHEET{
    "PAN Error", "PAN Error - rows TRACES will list",
    "Listed in the JR even where no tax is short. Any tax shortfall is in the Short Deduction "
    "sheet.",
    PAN_COLUMNS};
inline constexpr DetailSheetSpec SP_SHEET{
    "Short Payment", "Short Payment - insufficient challan balance (within this file)",
    "Deductee TDS is consumed against the challan in file order. Balance used by other "
    "statements cannot be seen here - see Warnings for old challans.",
    SP_COLUMNS};
inline constexpr DetailSheetSpec LP_SHEET{
    "Interest Late Payment", "Interest on late payment - deposit after due date",
    "Due date: 7th of next month (30 April for March); same day as deduction for Government "
    "book entry. {late_payment}% per month or part from deduction date to deposit date, rounded "
    "per row.",
    LP_COLUMNS};
inline constexpr DetailSheetSpec LD_SHEET{
    "Interest Late Deduction", "Interest on late deduction - deducted after payment/credit",
    "{late_deduction}% per month or part from date of payment/credit to date of deduction.",
    LD_COLUMNS};
inline constexpr DetailSheetSpec WARNING_SHEET{
    "Warnings", "Warnings - risks and checks that are not counted as defaults",
    "High = likely notice or needs outside verification (TRACES). Info = advisory only.",
    WARNING_COLUMNS};
inline constexpr DetailSheetSpec CHALLAN_SHEET{
    "Challan Allocation", "Challan allocation - all challans in the file",
    "Reference view: challan amount vs TDS tagged by its deductee rows.", CHALLAN_COLUMNS};

}  // namespace corvantis

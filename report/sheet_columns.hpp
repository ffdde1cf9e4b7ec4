// The tables of the seven detail sheets: for every column its header, width, the value a record
// gives, its number format, whether the total row sums it, whether it holds dates, and the id
// of a column whose total the Summary fetches. The report writes each sheet from its table and
// the golden dump of a Result reads the same tables.
#pragma once

#include <array>

#include "report/detail_sheet.hpp"
#include "report/record_column.hpp"

namespace corvantis {

// of_row reads a member of the deductee row behind the finding, of a member of the finding itself.
// A date column leaves its number format empty and sets the date flag, so that body_style can fall
// back to DATE_FMT. Rates and months have no total, as their sum would mean nothing. The two
// columns with an id need their total, because the Summary's formulas point at it; they are found
// by id, so columns can move without a change there.
inline constexpr auto SD_COLUMNS = std::to_array<RecordColumn<ShortDeductionRow>>({
    {"CD Sr.", 6, of_row<&DeducteeRow::cd>},
    {"DD Sr.", 6, of_row<&DeducteeRow::no>},
    {"PAN", 12, of_row<&DeducteeRow::pan>},
    {"Deductee", 30, of_row<&DeducteeRow::name>},
    {"Section", 8, of_row<&DeducteeRow::sec>},
    {"Date of payment", 11, of<&ShortDeductionRow::base_date>, "", false, true},
    {"Amount paid (Rs)", 14, of_row<&DeducteeRow::amount>, AMT, true},
    {"TDS deducted (Rs)", 13, of_row<&DeducteeRow::tds>, AMT, true},
    {"Rate in file (%)", 9, of<&ShortDeductionRow::rate_in_file>, RATE_FMT},
    {"Rate required (%)", 9, of<&ShortDeductionRow::required_rate>, RATE_FMT},
    {"TDS required (Rs)", 13, of<&ShortDeductionRow::tds_required>, AMT, true},
    {"Short deduction (Rs)", 12, of<&ShortDeductionRow::short_deduction>, AMT, true, false,
     ColumnId::ShortDeduction},
    {"Months (interest)", 8, of<&ShortDeductionRow::months>, COUNT_FMT},
    {"Interest est. (Rs)", 10, of<&ShortDeductionRow::interest>, INT, true, false,
     ColumnId::ShortDeductionInterest},
    {"Category", 20, of<&ShortDeductionRow::category>},
    {"Basis", 40, of<&ShortDeductionRow::basis>},
    {"How to fix", 34, of<&ShortDeductionRow::fix>},
});

// No column has an id: the Summary shows the number of these rows and takes no amount from them.
// The two amounts are still totalled on the sheet itself.
inline constexpr auto PAN_COLUMNS = std::to_array<RecordColumn<PanErrorRow>>({
    {"CD Sr.", 6, of_row<&DeducteeRow::cd>},
    {"DD Sr.", 6, of_row<&DeducteeRow::no>},
    {"PAN in file", 13, of_row<&DeducteeRow::pan>},
    {"Deductee", 34, of_row<&DeducteeRow::name>},
    {"Section", 8, of_row<&DeducteeRow::sec>},
    {"Amount paid (Rs)", 14, of_row<&DeducteeRow::amount>, AMT, true},
    {"TDS (Rs)", 12, of_row<&DeducteeRow::tds>, AMT, true},
    {"Issue", 34, of<&PanErrorRow::issue>},
});

// Only the shortfall and its interest are totalled, and both totals go to the Summary. AMT keeps
// the paisa, so a shortfall of 0.02 shows as 0.02 where INT would show 0; both show an exact zero
// as a dash.
inline constexpr auto SP_COLUMNS = std::to_array<RecordColumn<ShortPaymentRow>>({
    {"CD Sr.", 6, of<&ShortPaymentRow::cd>},
    {"BSR code", 10, of<&ShortPaymentRow::bsr>},
    {"Challan serial", 10, of<&ShortPaymentRow::serial>},
    {"Challan date", 12, of<&ShortPaymentRow::challan_date>, "", false, true},
    {"Challan TDS amount (Rs)", 15, of<&ShortPaymentRow::challan_tax>, AMT},
    {"TDS tagged by deductee rows (Rs)", 15, of<&ShortPaymentRow::tds_tagged>, AMT},
    {"Short payment (Rs)", 13, of<&ShortPaymentRow::short_payment>, AMT, true, false,
     ColumnId::ShortPayment},
    {"Interest est. (Rs)", 11, of<&ShortPaymentRow::interest>, INT, true, false,
     ColumnId::ShortPaymentInterest},
    {"Reason", 40, of<&ShortPaymentRow::reason>},
    {"How to fix", 40, of<&ShortPaymentRow::fix>},
});

// Interest due and interest paid become (a) and (b) of one Summary line, whose payable comes from
// the two totals: 500 due and 200 paid give 300, 200 due and 500 paid give 0. Interest short is
// totalled here but has no id, so the Summary does not read it.
inline constexpr auto LP_COLUMNS = std::to_array<RecordColumn<LatePaymentRow>>({
    {"CD Sr.", 6, of<&LatePaymentRow::cd>},
    {"BSR code", 10, of<&LatePaymentRow::bsr>},
    {"Challan serial", 10, of<&LatePaymentRow::serial>},
    {"Deposit date", 12, of<&LatePaymentRow::deposit_date>, "", false, true},
    {"TDS in challan (Rs)", 15, of<&LatePaymentRow::tds_tagged>, AMT},
    {"Interest due (Rs)", 14, of<&LatePaymentRow::interest_due>, INT, true, false,
     ColumnId::LatePaymentInterestDue},
    {"Interest paid in challan (Rs)", 16, of<&LatePaymentRow::interest_paid>, INT, true, false,
     ColumnId::LatePaymentInterestPaid},
    {"Interest short (Rs)", 14, of<&LatePaymentRow::interest_short>, INT, true},
});

// The payment date is the deductee row's pay_date, whereas SD_COLUMNS shows the finding's own
// base_date under the same header. Only the interest total goes to the Summary.
inline constexpr auto LD_COLUMNS = std::to_array<RecordColumn<LateDeductionRow>>({
    {"CD Sr.", 6, of_row<&DeducteeRow::cd>},
    {"DD Sr.", 6, of_row<&DeducteeRow::no>},
    {"PAN", 12, of_row<&DeducteeRow::pan>},
    {"Deductee", 30, of_row<&DeducteeRow::name>},
    {"Section", 8, of_row<&DeducteeRow::sec>},
    {"Date of payment", 12, of_row<&DeducteeRow::pay_date>, "", false, true},
    {"Date of deduction", 12, of_row<&DeducteeRow::ded_date>, "", false, true},
    {"TDS (Rs)", 12, of_row<&DeducteeRow::tds>, AMT, true},
    {"Months", 8, of<&LateDeductionRow::months>, COUNT_FMT},
    {"Interest (Rs)", 12, of<&LateDeductionRow::interest>, INT, true, false,
     ColumnId::LateDeductionInterest},
});

// Nothing here is summed or has an id. The Summary counts warnings by severity from the Result's
// records, not from this sheet.
inline constexpr auto WARNING_COLUMNS = std::to_array<RecordColumn<WarningRow>>({
    {"Severity", 9, of<&WarningRow::severity>},
    {"Area", 16, of<&WarningRow::area>},
    {"CD Sr.", 7, of<&WarningRow::cd>},
    {"DD Sr.", 7, of<&WarningRow::dd>},
    {"PAN", 12, of<&WarningRow::pan>},
    {"Deductee", 28, of<&WarningRow::name>},
    {"Issue / risk", 70, of<&WarningRow::issue>},
    {"Suggested action", 38, of<&WarningRow::action>},
});

// Interest uses AMT, not INT as on the default sheets, so a deposited amount shows its paisa. The
// two row counts have no total.
inline constexpr auto CHALLAN_COLUMNS = std::to_array<RecordColumn<ChallanAllocationRow>>({
    {"CD Sr.", 6, of<&ChallanAllocationRow::cd>},
    {"BSR code", 10, of<&ChallanAllocationRow::bsr>},
    {"Challan serial", 10, of<&ChallanAllocationRow::serial>},
    {"Challan date", 12, of<&ChallanAllocationRow::challan_date>, "", false, true},
    {"TDS (Rs)", 14, of<&ChallanAllocationRow::tax>, AMT, true},
    {"Interest (Rs)", 12, of<&ChallanAllocationRow::interest>, AMT, true},
    {"Total deposited (Rs)", 14, of<&ChallanAllocationRow::total>, AMT, true},
    {"TDS tagged by deductees (Rs)", 15, of<&ChallanAllocationRow::tds_tagged>, AMT, true},
    {"Deductee rows", 9, of<&ChallanAllocationRow::rows>},
    {"Rows per challan record", 10, of<&ChallanAllocationRow::rows_declared>},
});

// The layouts the sheet builder takes.
inline constexpr auto SD_LAYOUT = layout_of(SD_COLUMNS);
inline constexpr auto PAN_LAYOUT = layout_of(PAN_COLUMNS);
inline constexpr auto SP_LAYOUT = layout_of(SP_COLUMNS);
inline constexpr auto LP_LAYOUT = layout_of(LP_COLUMNS);
inline constexpr auto LD_LAYOUT = layout_of(LD_COLUMNS);
inline constexpr auto WARNING_LAYOUT = layout_of(WARNING_COLUMNS);
inline constexpr auto CHALLAN_LAYOUT = layout_of(CHALLAN_COLUMNS);

// The sheet name also goes into the Summary's formulas and its "See sheet" column, so a rename
// carries over; Excel allows at most 31 characters. The name in braces stands for the interest
// rate in force. The spec is constexpr so that the Summary can check its column ids while
// compiling.
inline constexpr DetailSheetSpec SD_SHEET{
    "Short Deduction", "Short Deduction - forecast",
    "TDS required = amount x required rate, to the paisa (as CPC computes). Interest @ "
    "{short_deduction}% per month or part, estimated up to the date on the Summary.",
    SD_LAYOUT};
// A deductee row may be both here and on the Short Deduction sheet. This sheet has no line in the
// Summary's defaults table, so its rows add nothing to the payable.
inline constexpr DetailSheetSpec PAN_SHEET{
    "PAN Error", "PAN Error - rows TRACES will list",
    "Listed in the JR even where no tax is short. Any tax shortfall is in the Short Deduction "
    "sheet.",
    PAN_LAYOUT};
inline constexpr DetailSheetSpec SP_SHEET{
    "Short Payment", "Short Payment - insufficient challan balance (within this file)",
    "Deductee TDS is consumed against the challan in file order. Balance used by other "
    "statements cannot be seen here - see Warnings for old challans.",
    SP_LAYOUT};
// The Short Payment sheet's note for a statement forecast with its deductor's other statements
// of the run, which {others} names.
inline constexpr std::string_view SP_NOTE_WITH_POOL =
    "Deductee TDS is consumed against the challan in file order, after what the statements of "
    "this TAN forecast before it in this run drew on the deposit (taken together: {others}). "
    "Balance used by statements not in this run cannot be seen here - see Warnings for old "
    "challans.";
// By this rule tax deducted on 10 May is due by 7 June, and tax deducted on 10 March by 30 April.
// As each row is rounded first, the total can differ from the exact interest summed and then
// rounded.
inline constexpr DetailSheetSpec LP_SHEET{
    "Interest Late Payment", "Interest on late payment - deposit after due date",
    "Due date: 7th of next month (30 April for March); same day as deduction for Government "
    "book entry. {late_payment}% per month or part from deduction date to deposit date, rounded "
    "per row.",
    LP_LAYOUT};
// The Summary sets no claimed amount against this interest, so a total of 150 is payable in full.
inline constexpr DetailSheetSpec LD_SHEET{
    "Interest Late Deduction", "Interest on late deduction - deducted after payment/credit",
    "{late_deduction}% per month or part from date of payment/credit to date of deduction.",
    LD_LAYOUT};
inline constexpr DetailSheetSpec WARNING_SHEET{
    "Warnings", "Warnings - risks and checks that are not counted as defaults",
    "High = likely notice or needs outside verification (TRACES). Info = advisory only.",
    WARNING_LAYOUT};
// No default line of the Summary fetches from this sheet, so its totals never change the payable.
inline constexpr DetailSheetSpec CHALLAN_SHEET{
    "Challan Allocation", "Challan allocation - all challans in the file",
    "Reference view: challan amount vs TDS tagged by its deductee rows.", CHALLAN_LAYOUT};

}  // namespace corvantis

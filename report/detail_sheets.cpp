#include "report/detail_sheets.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "forecast/text_format.hpp"
#include "report/sheet_columns.hpp"

namespace corvantis {

namespace {

CellValue date_or_empty(const OptDate& d) {
    if (d) return *d;
    return std::monostate{};
}

CellValue ref_value(const WarningRef& ref) {
    if (const auto* x = std::get_if<double>(&ref)) return *x;
    if (const auto* s = std::get_if<std::string>(&ref)) return std::string_view(*s);
    return std::monostate{};
}

// Fills the first cells with `values` in order.
void put(std::span<Cell> cells, std::initializer_list<CellValue> values) {
    std::size_t c = 0;
    for (const CellValue& v : values) cells[c++].value = v;
}

constexpr int severity_rank(Severity s) {
    switch (s) {
        case Severity::High:
            return 0;
        case Severity::Medium:
            return 1;
        case Severity::Low:
            return 2;
        case Severity::Info:
            return 3;
    }
    return 9;
}

}  // namespace

std::vector<const WarningRow*> sorted_warnings(const Result& result) {
    std::vector<const WarningRow*> sorted;
    sorted.reserve(result.warnings.size());
    for (const WarningRow& w : result.warnings) sorted.push_back(&w);
    std::stable_sort(sorted.begin(), sorted.end(), [](const WarningRow* a, const WarningRow* b) {
        return severity_rank(a->severity) < severity_rank(b->severity);
    });
    return sorted;
}

void check_detail_sheets_fit(const Result& r) {
    check_fits(SD_SHEET.name, r.sd.size());
    check_fits(PAN_SHEET.name, r.pan_err.size());
    check_fits(SP_SHEET.name, r.sp.size());
    check_fits(LP_SHEET.name, r.late_pay.size());
    check_fits(LD_SHEET.name, r.late_ded.size());
    check_fits(WARNING_SHEET.name, r.warnings.size());
    check_fits(CHALLAN_SHEET.name, r.challans.size());
}

std::vector<DetailRecords> detail_records(const Result& r,
                                          const std::vector<const WarningRow*>& warnings) {
    std::vector<DetailRecords> out;
    out.push_back({&SD_SHEET, r.sd.size(), [&r](std::size_t i, std::span<Cell> cells) {
                       const ShortDeductionRow& x = r.sd[i];
                       const DeducteeRow& d = *x.row;
                       put(cells,
                           {d.cd, d.no, d.pan(), d.name(), d.sec(), date_or_empty(x.base_date),
                            d.amount, d.tds, x.rate_in_file, x.required_rate, x.tds_required,
                            x.short_deduction, static_cast<double>(x.months), x.interest,
                            x.category, x.basis, x.fix});
                   }});
    out.push_back(
        {&PAN_SHEET, r.pan_err.size(), [&r](std::size_t i, std::span<Cell> cells) {
             const PanErrorRow& x = r.pan_err[i];
             const DeducteeRow& d = *x.row;
             put(cells, {d.cd, d.no, d.pan(), d.name(), d.sec(), d.amount, d.tds, x.issue});
         }});
    out.push_back({&SP_SHEET, r.sp.size(), [&r](std::size_t i, std::span<Cell> cells) {
                       const ShortPaymentRow& x = r.sp[i];
                       put(cells,
                           {x.cd, x.bsr, x.serial, date_or_empty(x.challan_date), x.challan_tax,
                            x.tds_tagged, x.short_payment, x.interest, x.reason, x.fix});
                   }});
    out.push_back({&LP_SHEET, r.late_pay.size(), [&r](std::size_t i, std::span<Cell> cells) {
                       const LatePaymentRow& x = r.late_pay[i];
                       put(cells,
                           {x.cd, x.bsr, x.serial, date_or_empty(x.deposit_date), x.tds_tagged,
                            x.interest_due, x.interest_paid, x.interest_short});
                   }});
    out.push_back({&LD_SHEET, r.late_ded.size(), [&r](std::size_t i, std::span<Cell> cells) {
                       const LateDeductionRow& x = r.late_ded[i];
                       const DeducteeRow& d = *x.row;
                       put(cells, {d.cd, d.no, d.pan(), d.name(), d.sec(),
                                   date_or_empty(d.pay_date), date_or_empty(d.ded_date), d.tds,
                                   static_cast<double>(x.months), x.interest});
                   }});
    out.push_back({&WARNING_SHEET, warnings.size(),
                   [&warnings](std::size_t i, std::span<Cell> cells) {
                       const WarningRow& x = *warnings[i];
                       put(cells,
                           {severity_name(x.severity), x.area, ref_value(x.cd), ref_value(x.dd),
                            x.pan, x.name, std::string_view(x.issue), x.action});
                       cells[0].fill = sev_fill(x.severity);
                   },
                   "Total: " + fmt_whole(static_cast<double>(warnings.size()))});
    out.push_back({&CHALLAN_SHEET, r.challans.size(), [&r](std::size_t i, std::span<Cell> cells) {
                       const ChallanAllocationRow& x = r.challans[i];
                       put(cells, {x.cd, x.bsr, x.serial, date_or_empty(x.challan_date), x.tax,
                                   x.interest, x.total, x.tds_tagged, x.rows, x.rows_declared});
                   }});
    return out;
}

DetailSheets detail_sheets(lxw_workbook* wb, Styles& styles, const Result& r, Progress& progress) {
    const std::vector<const WarningRow*> warnings = sorted_warnings(r);
    const std::vector<DetailRecords> all = detail_records(r, warnings);
    DetailSheets sheets;
    // The Summary is written last, after the detail sheets it totals.
    const int parts = static_cast<int>(all.size()) + 1;
    for (const DetailRecords& records : all)
        sheets.push_back(detail_sheet(wb, styles, *records.spec, r, records.count, records.cells,
                                      records.total_label,
                                      {progress, static_cast<int>(sheets.size()) + 1, parts}));
    return sheets;
}

const DetailSheet& sheet_of(const DetailSheets& sheets, const DetailSheetSpec& spec) {
    for (const DetailSheet& s : sheets)
        if (s.spec == &spec) return s;
    throw std::logic_error("the sheet \"" + std::string(spec.name) + "\" was not built");
}

}  // namespace corvantis

/*
 * Turns the lists of one Result into the seven detail sheets. Each list is first described in a
 * common form, with its layout, its count and a function that fills the cells of one record; a
 * single loop then hands these descriptions to the sheet builder in report order. The descriptions
 * refer to the Result and to the sorted warnings instead of copying them, so both must stay alive
 * and unchanged until the sheets are written.
 */
#include "report/detail_sheets.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "forecast/text_format.hpp"
#include "report/sheet_columns.hpp"

namespace corvantis {

namespace {

// Spells out the order instead of relying on the enum's numeric values. A value outside the four
// cases ranks 9 and sorts last.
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

// Returns pointers into result.warnings, which become invalid if that vector is changed or
// destroyed.
std::vector<const WarningRow*> sorted_warnings(const Result& result) {
    std::vector<const WarningRow*> sorted;
    sorted.reserve(result.warnings.size());
    for (const WarningRow& w : result.warnings) sorted.push_back(&w);
    // The sort must be stable to keep the raised order within a severity: Low, High 1, Medium,
    // High 2 becomes High 1, High 2, Medium, Low.
    std::stable_sort(sorted.begin(), sorted.end(), [](const WarningRow* a, const WarningRow* b) {
        return severity_rank(a->severity) < severity_rank(b->severity);
    });
    return sorted;
}

// Tests all lists without needing a workbook, by the same check that detail_sheet makes for each
// sheet. The first list too long, in the order below, is the one reported.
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
    // The records of a sheet whose table is `columns`, in the order of `rows`.
    const auto records = [&out](const DetailSheetSpec& spec, const auto& columns,
                                const auto& rows) {
        // The captured references name the column table and the list themselves, not this helper's
        // parameters, so the function stays valid after the helper returns.
        out.push_back({&spec, rows.size(), [&columns, &rows](std::size_t i, std::span<Cell> cells) {
                           fill_cells(columns, rows[i], cells);
                       }});
    };
    records(SD_SHEET, SD_COLUMNS, r.sd);
    records(PAN_SHEET, PAN_COLUMNS, r.pan_err);
    records(SP_SHEET, SP_COLUMNS, r.sp);
    records(LP_SHEET, LP_COLUMNS, r.late_pay);
    records(LD_SHEET, LD_COLUMNS, r.late_ded);
    // Warnings do not go through the helper: their rows are pointers to be followed, the first
    // cell is coloured by severity, and the total label states their number.
    out.push_back({&WARNING_SHEET, warnings.size(),
                   [&warnings](std::size_t i, std::span<Cell> cells) {
                       fill_cells(WARNING_COLUMNS, *warnings[i], cells);
                       // fill_cells sets values only, so the fill is added separately.
                       cells[0].fill = sev_fill(warnings[i]->severity);
                   },
                   "Total: " + fmt_whole(static_cast<double>(warnings.size()))});
    records(CHALLAN_SHEET, CHALLAN_COLUMNS, r.challans);
    return out;
}

DetailSheets detail_sheets(lxw_workbook* wb, Styles& styles, const Result& r, Progress& progress) {
    const std::vector<const WarningRow*> warnings = sorted_warnings(r);
    const std::vector<DetailRecords> all = detail_records(r, warnings);
    // A statement forecast with its deductor's other statements saw the balance they used.
    std::string sp_note;
    // Without a pool the note stays empty, and detail_sheet falls back to the sheet's own note.
    if (r.deposit_pool) {
        constexpr std::string_view OTHERS = "{others}";
        sp_note = SP_NOTE_WITH_POOL;
        // The note must contain the placeholder, or replace throws std::out_of_range. Any interest
        // rate placeholders are left for detail_sheet to fill in.
        sp_note.replace(sp_note.find(OTHERS), OTHERS.size(), joined(r.deposit_pool->others));
    }
    DetailSheets sheets;
    // The Summary is written last, after the detail sheets it totals.
    const int parts = static_cast<int>(all.size()) + 1;
    // Each sheet's part number is one more than the sheets already built, so the seven run from 1
    // to 7 of 8.
    for (const DetailRecords& records : all)
        sheets.push_back(detail_sheet(wb, styles, *records.spec, r, records.count, records.cells,
                                      records.total_label,
                                      {progress, static_cast<int>(sheets.size()) + 1, parts},
                                      records.spec == &SP_SHEET ? sp_note : ""));
    return sheets;
}

// Compares addresses, not names: the caller must pass the same spec object the sheet was built
// from, as an equal copy is not found.
const DetailSheet& sheet_of(const DetailSheets& sheets, const DetailSheetSpec& spec) {
    for (const DetailSheet& s : sheets)
        if (s.spec == &spec) return s;
    throw std::logic_error("the sheet \"" + std::string(spec.name) + "\" was not built");
}

}  // namespace corvantis

/*
 * Turns one statement into a report workbook and a short text. run_held does the work: the
 * analysis gives the Result, the Result gives the report's path, the workbook is written under a
 * temporary name, and the totals and summary are drawn from that same Result. run adds the commit.
 */
#include "run/run.hpp"

#include "base/utf8_path.hpp"
#include "forecast/analyse.hpp"
#include "forecast/text_format.hpp"
#include "report/write_excel.hpp"

namespace corvantis {

// Amounts come from `t`, but the row and challan counts are the sizes of the Result's own lists.
// The interest on both kinds of short and the net payable are in `t` and are not printed.
std::string summary_text(const Result& result, const ReportTotals& t,
                         const std::filesystem::path& report_path) {
    std::string s;
    const DigitGrouping g = result.grouping;
    const StatementIdentity& id = result.identity;
    s += id.deductor + " (" + id.tan + ") - Form " + form_label(id.form) + " " + id.quarter + "\n";
    s += "\n";
    s += "Short deduction: Rs " + fmt_amount(t.sd, g) + " (" + std::to_string(result.sd.size()) +
         " rows)\n";
    s += "Short payment: Rs " + fmt_amount(t.sp, g) + " (" + std::to_string(result.sp.size()) +
         " challans)\n";
    s += "Interest on late payment short: Rs " + fmt_rupees(t.lp, g) + "\n";
    s += "Interest on late deduction: Rs " + fmt_rupees(t.ld, g) + "\n";
    s += "Late filing fee: Rs " + fmt_rupees(t.fee, g) + "\n";
    s += "PAN error rows: " + fmt_whole(t.pan) + "\n";
    s += "High-severity warnings: " + fmt_whole(t.high) + "\n";
    s += "\n";
    s += "Report: " + utf8_of_path(report_path);
    return s;
}

RunOutput run(const std::filesystem::path& path, const Settings& settings, const LocalTime& now,
              Progress& progress, const TaxYearPart& year, const PanStatusList* pan_status) {
    HeldRun held = run_held(path, settings, now, progress, year, pan_status);
    // Committed before the output is returned, so report_path names the finished file when the
    // caller sees it.
    held.report.commit();
    return std::move(held.output);
}

HeldRun run_held(const std::filesystem::path& path, const Settings& settings, const LocalTime& now,
                 Progress& progress, const TaxYearPart& year, const PanStatusList* pan_status) {
    RunOutput out{{}, {}, {}, analyse(path, settings, now, progress, year, pan_status)};
    // Needs the finished Result, whose TAN, form and quarter go into the name. The summary quotes
    // this same path, time stamp included.
    out.report_path = output_path(path, out.result, now);
    TempFileBeside report = write_excel_held(out.result, out.report_path, progress);
    // If this or the summary throws, `report` is destroyed uncommitted and its temporary file
    // goes.
    out.totals = report_totals(out.result);
    out.summary = summary_text(out.result, out.totals, out.report_path);
    return {std::move(out), std::move(report)};
}

}  // namespace corvantis

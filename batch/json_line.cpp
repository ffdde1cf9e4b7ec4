#include "batch/json_line.hpp"

#include <nlohmann/json.hpp>

#include "base/utf8_path.hpp"

namespace corvantis {

std::string json_line(const StatementOutcome& o) {
    nlohmann::ordered_json j;
    j["statement"] = o.statement;
    if (!o.ok()) {
        j["error"] = o.error;
    } else {
        const StatementIdentity& id = o.identity;
        const ReportTotals& t = o.totals;
        j["report"] = utf8_of_path(o.report_path);
        j["deductor"] = id.deductor;
        j["tan"] = id.tan;
        j["form"] = form_label(id.form);
        j["tax_year"] = tax_year_label(id.tax_year);
        j["quarter"] = id.quarter;
        j["deductee_rows"] = o.deductee_rows;
        j["short_deduction"] = t.sd;
        j["short_deduction_interest"] = t.sd_int;
        j["short_payment"] = t.sp;
        j["short_payment_interest"] = t.sp_int;
        j["late_deduction_interest"] = t.ld;
        j["late_payment_interest"] = t.lp;
        j["late_filing_fee"] = t.fee;
        j["net_payable"] = t.net;
        j["pan_error_rows"] = static_cast<std::uint64_t>(t.pan);
        j["warnings"] = {{"high", o.warnings[0]},
                         {"medium", o.warnings[1]},
                         {"low", o.warnings[2]},
                         {"info", o.warnings[3]}};
        j["defaults_found"] = defaults_found(t);
        j["status"] = "OK";
    }
    if (!o.year_group.empty()) j["tax_year_group"] = o.year_group;
    // Texts from a damaged statement may hold bytes that are not UTF-8: they are replaced, never
    // an error.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace corvantis

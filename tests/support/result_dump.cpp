#include "support/result_dump.hpp"

#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <variant>

#include "run/report_totals.hpp"

namespace corvantis::test {

namespace {

// One field of a dumped line.
struct Field {
    std::string text;
    Field(std::string_view s) {  // NOLINT: texts and numbers both make a field
        for (const char c : s) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || c == '\\' || c == '|') {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\x%02X", u);
                text += esc;
            } else {
                text.push_back(c);
            }
        }
    }
    Field(const std::string& s) : Field(std::string_view(s)) {}
    Field(const char* s) : Field(std::string_view(s)) {}
    // The shortest text that reads back as the same double, the same on every system.
    Field(double x) {
        char buf[32];
        const auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
        text.assign(buf, end);
    }
    Field(int x) : Field(static_cast<double>(x)) {}
    Field(const OptDate& d) {
        if (!d) {
            text = "-";
            return;
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d->year()),
                      static_cast<unsigned>(d->month()), static_cast<unsigned>(d->day()));
        text = buf;
    }
    Field(const WarningRef& ref) {
        if (const double* x = std::get_if<double>(&ref))
            *this = Field(*x);
        else if (const std::string* s = std::get_if<std::string>(&ref))
            *this = Field(*s);
    }
};

void line(std::string& out, std::initializer_list<Field> fields) {
    bool first = true;
    for (const Field& f : fields) {
        if (!first) out += " | ";
        out += f.text;
        first = false;
    }
    out += '\n';
}

void heading(std::string& out, std::string_view name, std::size_t rows) {
    out += "\n[";
    out += name;
    out += "] ";
    out += std::to_string(rows);
    out += '\n';
}

}  // namespace

std::string dump_result(const Result& r) {
    std::string out;
    const StatementIdentity& id = r.identity;
    heading(out, "identity", 1);
    line(out, {id.deductor, id.tan, id.deductor_pan, id.form, id.tax_year, id.quarter});
    heading(out, "header", r.header.size());
    for (const auto& [label, value] : r.header) line(out, {label, value});

    heading(out, "short deduction", r.sd.size());
    for (const ShortDeductionRow& x : r.sd) {
        const DeducteeRow& d = *x.row;
        line(out, {d.cd, d.no, d.pan(), d.name(), d.sec(), x.base_date, d.amount, d.tds,
                   x.rate_in_file, x.required_rate, x.tds_required, x.short_deduction, x.months,
                   x.interest, x.category, x.basis, x.fix});
    }
    heading(out, "pan errors", r.pan_err.size());
    for (const PanErrorRow& x : r.pan_err) {
        const DeducteeRow& d = *x.row;
        line(out, {d.cd, d.no, d.pan(), d.name(), d.sec(), d.amount, d.tds, x.issue});
    }
    heading(out, "short payment", r.sp.size());
    for (const ShortPaymentRow& x : r.sp)
        line(out, {x.cd, x.bsr, x.serial, x.challan_date, x.challan_tax, x.tds_tagged,
                   x.short_payment, x.interest, x.reason, x.fix});
    heading(out, "late deduction", r.late_ded.size());
    for (const LateDeductionRow& x : r.late_ded) {
        const DeducteeRow& d = *x.row;
        line(out, {d.cd, d.no, d.pan(), d.name(), d.sec(), d.pay_date, d.ded_date, d.tds, x.months,
                   x.interest});
    }
    heading(out, "late payment", r.late_pay.size());
    for (const LatePaymentRow& x : r.late_pay)
        line(out, {x.cd, x.bsr, x.serial, x.deposit_date, x.tds_tagged, x.interest_due,
                   x.interest_paid, x.interest_short});
    heading(out, "challans", r.challans.size());
    for (const ChallanAllocationRow& x : r.challans)
        line(out, {x.cd, x.bsr, x.serial, x.challan_date, x.tax, x.interest, x.total, x.tds_tagged,
                   x.rows, x.rows_declared});
    // In the order the forecast made them; the report sorts them by severity.
    heading(out, "warnings", r.warnings.size());
    for (const WarningRow& x : r.warnings)
        line(out,
             {severity_name(x.severity), x.area, x.cd, x.dd, x.pan, x.name, x.issue, x.action});
    heading(out, "late fee", 1);
    line(out, {r.late_fee, r.late_fee_note});
    // Only a statement forecast with the earlier quarters of its tax year has this note.
    if (!r.tax_year_note.empty()) {
        heading(out, "tax year", 1);
        line(out, {r.tax_year_note});
    }

    const ReportTotals t = report_totals(r);
    heading(out, "totals", 1);
    line(out, {t.sd, t.sd_int, t.sp, t.sp_int, t.lp, t.ld, t.fee, t.pan, t.high, t.net});
    return out;
}

}  // namespace corvantis::test

#include "support/result_dump.hpp"

#include <charconv>
#include <cstdio>
#include <variant>
#include <vector>

#include "batch/portfolio_columns.hpp"
#include "report/sheet_columns.hpp"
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
};

void line(std::string& out, const std::vector<Field>& fields) {
    bool first = true;
    for (const Field& f : fields) {
        if (!first) out += " | ";
        out += f.text;
        first = false;
    }
    out += '\n';
}

// A list's heading, its number of entries and the line naming its columns.
void heading(std::string& out, std::string_view name, std::size_t rows,
             const std::vector<Field>& columns) {
    out += "\n[";
    out += name;
    out += "] ";
    out += std::to_string(rows);
    out += '\n';
    line(out, columns);
}

// A cell of a sheet's table as a field: an empty date shows as "-", other empty cells as
// nothing.
Field field_of(const CellValue& value, bool date_column) {
    if (const double* x = std::get_if<double>(&value)) return *x;
    if (const auto* s = std::get_if<std::string_view>(&value)) return *s;
    if (const Date* d = std::get_if<Date>(&value)) return OptDate(*d);
    return date_column ? "-" : "";
}

// The list `name` of `rows`, one line per row, with the columns of its sheet's table.
template <class Record, std::size_t N, class Rows>
void table(std::string& out, std::string_view name,
           const std::array<RecordColumn<Record>, N>& columns, const Rows& rows) {
    std::vector<Field> headers;
    for (const RecordColumn<Record>& c : columns) headers.emplace_back(c.header);
    heading(out, name, rows.size(), headers);
    for (const auto& row : rows) {
        std::vector<Field> fields;
        for (const RecordColumn<Record>& c : columns)
            fields.push_back(field_of(c.value(row), c.date));
        line(out, fields);
    }
}

}  // namespace

std::string dump_result(const Result& r) {
    std::string out;
    const StatementIdentity& id = r.identity;
    heading(out, "identity", 1, {"Deductor", "TAN", "Deductor PAN", "Form", "Tax year", "Quarter"});
    line(out, {id.deductor, id.tan, id.deductor_pan, id.form, id.tax_year, id.quarter});
    heading(out, "header", r.header.size(), {"Entry", "Value"});
    for (const auto& [label, value] : r.header) line(out, {label, value});

    table(out, "short deduction", SD_COLUMNS, r.sd);
    table(out, "pan errors", PAN_COLUMNS, r.pan_err);
    table(out, "short payment", SP_COLUMNS, r.sp);
    table(out, "late deduction", LD_COLUMNS, r.late_ded);
    table(out, "late payment", LP_COLUMNS, r.late_pay);
    table(out, "challans", CHALLAN_COLUMNS, r.challans);
    // In the order the forecast made them; the report sorts them by severity.
    table(out, "warnings", WARNING_COLUMNS, r.warnings);
    heading(out, "late fee", 1, {"Late filing fee", "Note"});
    line(out, {r.late_fee, r.late_fee_note});
    // Only a statement forecast with the earlier quarters of its tax year has this note.
    if (!r.tax_year_note.empty()) {
        heading(out, "tax year", 1, {"Note"});
        line(out, {r.tax_year_note});
    }
    // Only a statement forecast with its deductor's other statements: what the earlier ones drew
    // on its deposits, and what its own deposits gave.
    if (const auto& pool = r.deposit_pool) {
        heading(out, "deposit pool", 1, {"Other statements", "Balance used", "Note"});
        line(out, {joined(pool->others), pool->balance_used, pool->note});
        heading(out, "deposit draws", pool->draws.size(), {"BSR", "Serial", "Date", "Drawn"});
        for (const DepositDraw& d : pool->draws)
            line(out, {d.key.bsr, d.key.serial, d.key.date_raw, d.drawn});
    }

    const ReportTotals t = report_totals(r);
    heading(out, "totals", 1,
            {"Short deduction", "Interest on short deduction", "Short payment",
             "Interest on short payment", "Interest on late payment", "Interest on late deduction",
             "Late filing fee", "PAN error rows", "High warnings", "Net payable"});
    line(out, {t.sd, t.sd_int, t.sp, t.sp_int, t.lp, t.ld, t.fee, t.pan, t.high, t.net});
    return out;
}

std::string dump_statement(const std::string& statement, const std::string& year_group) {
    std::string out;
    heading(out, "statement", 1, {"Statement", "Tax-year group"});
    line(out, {statement, year_group});
    return out;
}

std::string dump_portfolio(const std::vector<StatementOutcome>& outcomes) {
    const std::vector<PortfolioColumn> columns = portfolio_columns(outcomes);
    std::vector<Field> headers;
    for (const PortfolioColumn& c : columns) headers.emplace_back(c.header);
    std::string out;
    heading(out, "portfolio", outcomes.size(), headers);
    for (const StatementOutcome& o : outcomes) {
        std::vector<Field> fields;
        for (const PortfolioColumn& c : columns) {
            const PortfolioValue value = shown_value(c, o);
            if (const double* x = std::get_if<double>(&value))
                fields.emplace_back(*x);
            else if (const std::string* s = std::get_if<std::string>(&value))
                fields.emplace_back(*s);
            else
                fields.emplace_back("");
        }
        line(out, fields);
    }
    return out;
}

}  // namespace corvantis::test

#include "batch/portfolio.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <xlsxwriter.h>

#include "base/error.hpp"
#include "base/utf8_path.hpp"
#include "forecast/money.hpp"
#include "forecast/text_format.hpp"
#include "report/cell_refs.hpp"
#include "report/cells.hpp"
#include "report/style_table.hpp"
#include "report/workbook_file.hpp"

namespace corvantis {

namespace {

// What a column shows of one outcome.
enum class Kind : std::uint8_t { Text, Count, Amount, Link };

struct Column {
    std::string_view header;
    double width;
    Kind kind;
};

constexpr std::array<Column, 22> COLUMNS{{
    {"Statement", 40, Kind::Text},
    {"Deductor", 30, Kind::Text},
    {"TAN", 12, Kind::Text},
    {"Form", 11, Kind::Text},
    {"Tax year", 9, Kind::Text},
    {"Quarter", 8, Kind::Text},
    {"Deductee rows", 10, Kind::Count},
    {"Short deduction (Rs)", 14, Kind::Amount},
    {"Interest on short deduction (Rs)", 14, Kind::Amount},
    {"Short payment (Rs)", 14, Kind::Amount},
    {"Interest on short payment (Rs)", 14, Kind::Amount},
    {"Interest on late deduction (Rs)", 14, Kind::Amount},
    {"Interest on late payment (Rs)", 14, Kind::Amount},
    {"Late filing fee (Rs)", 12, Kind::Amount},
    {"Net payable, rounded to Rs 10", 14, Kind::Amount},
    {"PAN error rows", 9, Kind::Count},
    {"High warnings", 9, Kind::Count},
    {"Medium warnings", 9, Kind::Count},
    {"Low warnings", 9, Kind::Count},
    {"Info warnings", 9, Kind::Count},
    {"Status", 30, Kind::Text},
    {"Report", 40, Kind::Link},
}};

// In a run taken by tax year, the last column marks each statement's group.
constexpr Column GROUP_COLUMN{"Tax-year group", 28, Kind::Text};

std::vector<Column> columns_of(const std::vector<StatementOutcome>& outcomes) {
    std::vector<Column> columns(COLUMNS.begin(), COLUMNS.end());
    const bool grouped =
        std::any_of(outcomes.begin(), outcomes.end(),
                    [](const StatementOutcome& o) { return !o.year_group.empty(); });
    if (grouped) columns.push_back(GROUP_COLUMN);
    return columns;
}

constexpr lxw_row_t HEADER_ROW = 3;
constexpr lxw_row_t FIRST_ROW = HEADER_ROW + 1;

// The values of an outcome's row, column by column: a number for the figures, a text for the
// rest (the link column holds the report's name).
using Value = std::variant<double, std::string>;

std::vector<Value> row_values(const StatementOutcome& o) {
    const ReportTotals& t = o.totals;
    const StatementIdentity& id = o.identity;
    const auto n = [](std::size_t x) { return Value(static_cast<double>(x)); };
    return {Value(o.statement),
            Value(id.deductor),
            Value(id.tan),
            Value(form_label(id.form)),
            Value(tax_year_label(id.tax_year)),
            Value(id.quarter),
            n(o.deductee_rows),
            t.sd,
            t.sd_int,
            t.sp,
            t.sp_int,
            t.ld,
            t.lp,
            t.fee,
            t.net,
            t.pan,
            n(o.warnings[0]),
            n(o.warnings[1]),
            n(o.warnings[2]),
            n(o.warnings[3]),
            Value(std::string("OK")),
            Value(utf8_of_path(o.report_path.filename())),
            Value(o.year_group)};
}

// The link from the portfolio to a report: relative to the portfolio's folder where the two
// share a drive, so that the link still works when the folder tree is moved as a whole.
std::string report_link(const std::filesystem::path& report,
                        const std::filesystem::path& portfolio) {
    std::error_code ec;
    const std::filesystem::path from = std::filesystem::absolute(portfolio, ec).parent_path();
    std::filesystem::path target = std::filesystem::absolute(report, ec);
    if (target.root_name() == from.root_name()) {
        const std::filesystem::path relative = target.lexically_relative(from);
        if (!relative.empty()) target = relative;
    }
    std::string link = utf8_of_path(target.make_preferred());
    for (char& c : link)
        if (c == '/') c = '\\';  // spreadsheet programs take Windows separators in file links
    return "external:" + link;
}

std::string generated_text(const LocalTime& now) {
    char hm[8];
    std::snprintf(hm, sizeof hm, "%02d:%02d", now.hour, now.minute);
    return fmt_date(now.date) + " " + hm;
}

}  // namespace

void write_portfolio(const std::vector<StatementOutcome>& outcomes,
                     const std::filesystem::path& path, const LocalTime& now) {
    WorkbookFile file(path, "portfolio");
    Styles styles(file.workbook());
    lxw_worksheet* ws = workbook_add_worksheet(file.workbook(), "Portfolio");
    if (ws == nullptr) throw Error("Could not add the sheet \"Portfolio\".");
    std::string scratch;

    std::size_t failed = 0;
    for (const StatementOutcome& o : outcomes) failed += o.ok() ? 0 : 1;
    CellStyle title;
    title.size = 14;
    title.bold = true;
    title.colour = TITLE_COLOUR;
    CellStyle sub;
    sub.colour = SUBTITLE_COLOUR;
    write_text(ws, 0, 0, "Corvantis - Portfolio of forecasts", styles.format(title), scratch);
    write_text(ws, 1, 0,
               std::to_string(outcomes.size()) +
                   " statements: " + std::to_string(outcomes.size() - failed) + " forecast, " +
                   std::to_string(failed) + " failed. Generated " + generated_text(now) + ".",
               styles.format(sub), scratch);

    const std::vector<Column> columns = columns_of(outcomes);
    std::vector<double> widths;
    std::vector<std::string_view> formats;
    for (const Column& column : columns) {
        widths.push_back(column.width);
        formats.push_back(column.kind == Kind::Amount  ? AMT
                          : column.kind == Kind::Count ? INT
                                                       : std::string_view{});
    }
    const TableStyle table = style_table(styles, ws, HEADER_ROW, widths, formats);
    for (std::size_t c = 0; c < columns.size(); ++c)
        write_text(ws, HEADER_ROW, static_cast<lxw_col_t>(c), columns[c].header, table.header,
                   scratch);
    CellStyle link_style = body_style({}, false, false);
    link_style.colour = 0x0563C1;
    lxw_format* link_format = styles.format(link_style);

    std::vector<ExactSum> sums(columns.size());
    lxw_row_t row = FIRST_ROW;
    for (const StatementOutcome& o : outcomes) {
        if (!o.ok()) {
            write_text(ws, row, 0, o.statement, table.cell(0, false, false), scratch);
            for (std::size_t c = 1; c < columns.size(); ++c) {
                const auto col = static_cast<lxw_col_t>(c);
                if (columns[c].header == "Status")
                    write_text(ws, row, col, o.error, table.cell(c, true, false), scratch);
                else if (columns[c].header == GROUP_COLUMN.header)
                    write_text(ws, row, col, o.year_group, table.cell(c, false, false), scratch);
                else
                    write_blank(ws, row, col, table.cell(c, false, false));
            }
            ++row;
            continue;
        }
        const auto values = row_values(o);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            if (const double* x = std::get_if<double>(&values[c])) {
                write_number(ws, row, col, *x, table.cell(c, false, false));
                sums[c].add(*x);
            } else if (columns[c].kind == Kind::Link) {
                const std::string& name = std::get<std::string>(values[c]);
                check(
                    worksheet_write_url_opt(ws, row, col, report_link(o.report_path, path).c_str(),
                                            link_format, name.c_str(), nullptr),
                    "report link");
            } else {
                write_text(ws, row, col, std::get<std::string>(values[c]),
                           table.cell(c, false, false), scratch);
            }
        }
        ++row;
    }

    // The total row: a sum of each figure column by formula, with its value stored.
    const lxw_row_t last = row == FIRST_ROW ? FIRST_ROW : row - 1;
    CellStyle total_text = body_style({}, false, false);
    total_text.bold = true;
    total_text.fill = TOT_FILL;
    write_text(ws, row, 0, "Total", styles.format(total_text), scratch);
    for (std::size_t c = 1; c < columns.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        CellStyle s = total_text;
        s.num_format = table.num_formats[c];
        if (columns[c].kind == Kind::Amount || columns[c].kind == Kind::Count) {
            write_formula(ws, row, col, "=SUM(" + range_ref(FIRST_ROW, col, last, col) + ")",
                          styles.format(s), sums[c].value());
        } else {
            write_blank(ws, row, col, styles.format(s));
        }
    }

    worksheet_freeze_panes(ws, FIRST_ROW, 1);
    check(worksheet_autofilter(ws, HEADER_ROW, 0, last, static_cast<lxw_col_t>(columns.size() - 1)),
          "auto-filter");
    worksheet_set_landscape(ws);
    worksheet_fit_to_pages(ws, 1, 0);
    file.save();
}

}  // namespace corvantis

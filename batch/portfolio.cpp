/*
 * Writes a workbook of two sheets: a table with one row per statement outcome and a total row, and
 * an overview built from that table. The columns are chosen once from all outcomes, and a column's
 * index is shared by its width, format, sum and cells. Exact sums build up while the rows are
 * written, so that the total formulas can carry their values. The table's row positions then go to
 * the overview, and saving comes last.
 */
#include "batch/portfolio.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <xlsxwriter.h>

#include "base/error.hpp"
#include "batch/portfolio_columns.hpp"
#include "batch/portfolio_overview.hpp"
#include "batch/report_link.hpp"
#include "forecast/money.hpp"
#include "forecast/text_format.hpp"
#include "report/cell_refs.hpp"
#include "report/cells.hpp"
#include "report/style_table.hpp"
#include "report/title.hpp"
#include "report/workbook_file.hpp"

namespace corvantis {

namespace {

// Rows count from 0, so the header is row 4 as a spreadsheet shows it and the first statement row
// 5.
constexpr lxw_row_t HEADER_ROW = 3;
constexpr lxw_row_t FIRST_ROW = HEADER_ROW + 1;

std::string generated_text(const LocalTime& now) {
    // A time of five past nine gives "09:05", six bytes with the closing null.
    char hm[8];
    std::snprintf(hm, sizeof hm, "%02d:%02d", now.hour, now.minute);
    return fmt_date(now.date) + " " + hm;
}

}  // namespace

void write_portfolio(const std::vector<StatementOutcome>& outcomes,
                     const std::filesystem::path& path, const LocalTime& now) {
    // With no rows the total row would stand on the first row and sum itself.
    if (outcomes.empty()) throw Error("A portfolio needs at least one statement.");
    WorkbookFile file(path, "portfolio");
    Styles styles(file.workbook());
    // The Overview comes first and is written last, from the table of the sheet Portfolio.
    lxw_worksheet* overview = workbook_add_worksheet(file.workbook(), OVERVIEW_SHEET.data());
    lxw_worksheet* ws = workbook_add_worksheet(file.workbook(), PORTFOLIO_SHEET.data());
    if (overview == nullptr || ws == nullptr) throw Error("Could not add the portfolio's sheets.");
    std::string scratch;

    // Five outcomes of which two failed read "5 statements: 3 forecast, 2 failed".
    std::size_t failed = 0;
    for (const StatementOutcome& o : outcomes) failed += o.ok() ? 0 : 1;
    title(styles, ws, "Corvantis - Portfolio of forecasts",
          std::to_string(outcomes.size()) +
              " statements: " + std::to_string(outcomes.size() - failed) + " forecast, " +
              std::to_string(failed) + " failed. Generated " + generated_text(now) + ".");

    const std::vector<PortfolioColumn> columns = portfolio_columns(outcomes);
    std::vector<double> widths;
    std::vector<std::string_view> formats;
    for (const PortfolioColumn& column : columns) {
        widths.push_back(column.width);
        formats.push_back(column.kind == PortfolioKind::Amount  ? AMT
                          : column.kind == PortfolioKind::Count ? INT
                                                                : std::string_view{});
    }
    // Text and link columns pass an empty number format; widths and formats must stay in column
    // order, as the cells below look up their style by the same index.
    const TableStyle table = style_table(styles, ws, HEADER_ROW, widths, formats);
    for (std::size_t c = 0; c < columns.size(); ++c)
        write_text(ws, HEADER_ROW, static_cast<lxw_col_t>(c), columns[c].header, table.header,
                   scratch);
    CellStyle link_style = body_style({}, false, false);
    link_style.colour = 0x0563C1;
    lxw_format* link_format = styles.format(link_style);

    // One sum for each column, text columns included, so that the column index fits here too.
    std::vector<ExactSum> sums(columns.size());
    lxw_row_t row = FIRST_ROW;
    for (const StatementOutcome& o : outcomes) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const PortfolioColumn& column = columns[c];
            const auto col = static_cast<lxw_col_t>(c);
            const PortfolioValue value = shown_value(column, o);
            const bool wraps_error = column.when_failed == WhenFailed::Error;
            if (const double* x = std::get_if<double>(&value)) {
                write_number(ws, row, col, *x, table.cell(c, false, false));
                // Only numbers are added; a text standing in a figure column is left out, as SUM
                // leaves out text in a range.
                sums[c].add(*x);
            } else if (const std::string* text = std::get_if<std::string>(&value)) {
                if (column.kind == PortfolioKind::Link)
                    check(worksheet_write_url_opt(ws, row, col,
                                                  report_link(o.report_path, path).c_str(),
                                                  link_format, text->c_str(), nullptr),
                          "report link");
                else  // an error wraps
                    write_text(ws, row, col, *text, table.cell(c, !o.ok() && wraps_error, false),
                               scratch);
            } else {
                // Written rather than skipped, so that the empty cell still gets its column's
                // style.
                write_blank(ws, row, col, table.cell(c, false, false));
            }
        }
        // Ends one past the last statement: three statements fill rows 4 to 6 and leave it at 7,
        // where the total goes.
        ++row;
    }

    // The total row: a sum of each figure column by formula, with its value stored.
    const lxw_row_t last = row == FIRST_ROW ? FIRST_ROW : row - 1;
    CellStyle total_text = body_style({}, false, false);
    total_text.bold = true;
    total_text.fill = TOT_FILL;
    write_text(ws, row, 0, "Total", styles.format(total_text), scratch);
    // Starts at 1 because column 0 holds the word "Total".
    for (std::size_t c = 1; c < columns.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        CellStyle s = total_text;
        // The column's own number format, so a total reads like the figures above it.
        s.num_format = table.num_formats[c];
        if (columns[c].kind == PortfolioKind::Amount || columns[c].kind == PortfolioKind::Count) {
            // The library does not calculate formulas, so the sum is stored beside it for readers
            // that do not recalculate.
            write_formula(ws, row, col, "=SUM(" + range_ref(FIRST_ROW, col, last, col) + ")",
                          styles.format(s), sums[c].value());
        } else {
            write_blank(ws, row, col, styles.format(s));
        }
    }

    // Keeps the rows down to the header and the first column in view while scrolling.
    worksheet_freeze_panes(ws, FIRST_ROW, 1);
    // The range ends at the last statement, which keeps the total row out of filtering and
    // sorting.
    check(worksheet_autofilter(ws, HEADER_ROW, 0, last, static_cast<lxw_col_t>(columns.size() - 1)),
          "auto-filter");
    worksheet_set_landscape(ws);
    // One page wide; 0 lets the height take as many pages as the rows need.
    worksheet_fit_to_pages(ws, 1, 0);
    // Comes after the loop because `last` and the total's `row` are known only then; `columns` is
    // passed by address and must outlive the call.
    overview_sheet(file.workbook(), overview, styles, outcomes,
                   {&columns, HEADER_ROW, FIRST_ROW, last, row});
    file.save();
}

}  // namespace corvantis

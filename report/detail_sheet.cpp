/*
 * Builds one worksheet of the report from a column layout and a callback that fills the cells of
 * one record at a time. Rows go out strictly downwards: title block, column headers, body, total
 * row; anything that has to be known up front, such as the last body row, is therefore worked out
 * from the record count before the first write. While the body is written, the numbers of summed
 * columns are also added up here, and those sums are stored beside the total formulas and returned
 * to the caller. A cell writer picks the format of each body cell from the type of its value and
 * its fill.
 */
#include "report/detail_sheet.hpp"

#include "base/error.hpp"
#include "forecast/money.hpp"
#include "forecast/text_format.hpp"
#include "report/cell_refs.hpp"
#include "report/interest_notes.hpp"
#include "report/style_table.hpp"
#include "report/title.hpp"

namespace corvantis {

namespace {

constexpr lxw_row_t HEADER_ROW = 4;      // row 5
// Zero-based. The five rows above the body and the total row below it are the 6 that check_fits
// adds to the count.
constexpr lxw_row_t FIRST_BODY_ROW = 5;  // row 6

// Holds references to the styles and the table, so both must outlive it. The scratch string is
// shared by the text writes of the sheet.
struct CellWriter {
    lxw_worksheet* ws;
    Styles& styles;
    const TableStyle& table;
    std::string scratch;

    // Without a fill the table's own format for the column serves; a fill needs a style of its
    // own, built from the same column number format so that only the background differs.
    lxw_format* format(std::size_t col, bool wrap, bool date, std::uint32_t fill) {
        if (fill == NO_COLOUR) return table.cell(col, wrap, date);
        CellStyle s = body_style(table.num_formats[col], wrap, date);
        s.fill = fill;
        return styles.format(s);
    }

    void write(lxw_row_t row, std::size_t col, const Cell& cell) {
        const auto c = static_cast<lxw_col_t>(col);
        if (const auto* text = std::get_if<std::string_view>(&cell.value)) {
            // Only a text longer than the wrap limit wraps.
            write_text(
                ws, row, c, *text,
                [&](std::size_t chars) {
                    return format(col, chars > WRAP_AFTER, false, cell.fill);
                },
                scratch);
        } else if (const auto* number = std::get_if<double>(&cell.value)) {
            lxw_format* f = format(col, false, false, cell.fill);
            // Here the format depends on the number too, so the one chosen above is replaced by
            // one requested with the value.
            if (styles.grouped_by_value()) {
                CellStyle s = body_style(table.num_formats[col], false, false);
                s.fill = cell.fill;
                f = styles.format(s, *number);
            }
            write_number(ws, row, c, *number, f);
        } else if (const auto* date = std::get_if<Date>(&cell.value)) {
            if (const auto serial = date_serial(*date))
                write_number(ws, row, c, *serial, format(col, false, true, cell.fill));
            else {  // a date no spreadsheet can show is kept visible as its display text
                const std::string shown = fmt_date(*date);
                // The nested call takes the text branch, so this recurses only once, and `shown`
                // lives until it returns.
                write(row, col, Cell{std::string_view(shown), cell.fill});
            }
        } else {
            write_blank(ws, row, c, format(col, false, false, cell.fill));
        }
    }
};

}  // namespace

// The limit itself passes: 1048570 entries fill the sheet exactly, while 1048571 would need
// 1048577 rows and throw.
void check_fits(std::string_view name, std::size_t count) {
    if (count <= MAX_LIST_ROWS) return;
    throw Error("The report cannot be written: the sheet \"" + std::string(name) +
                "\" would need " + fmt_rupees(static_cast<double>(count + 6)) + " rows for its " +
                fmt_rupees(static_cast<double>(count)) + " entries, and a sheet holds at most " +
                fmt_rupees(static_cast<double>(MAX_SHEET_ROWS)) + " rows.");
}

DetailSheet detail_sheet(lxw_workbook* workbook, Styles& styles, const DetailSheetSpec& spec,
                         const Result& result, std::size_t count, const RecordCells& record,
                         std::string_view total_label, SheetProgress progress,
                         std::string_view note) {
    // Checked before the sheet is added, so a list that is too long leaves the workbook untouched.
    check_fits(spec.name, count);
    const auto step = [&](std::size_t done) {
        const double fraction = count == 0 ? 1.0 : static_cast<double>(done) / count;
        checkpoint(progress.progress, {Stage::Writing, fraction, progress.part, progress.parts});
    };
    const std::size_t ncols = spec.columns.size();
    DetailSheet out;
    // Only the address is kept: `spec` must outlive the returned DetailSheet.
    out.spec = &spec;
    out.count = count;
    out.sheet = workbook_add_worksheet(workbook, std::string(spec.name).c_str());
    if (out.sheet == nullptr)
        throw Error("Could not add the sheet \"" + std::string(spec.name) + "\".");
    lxw_worksheet* ws = out.sheet;

    // An empty list still takes one body row, for its message. Three records give last_body 7 and
    // total 8 (rows 8 and 9 on screen); none gives 5 and 6.
    const lxw_row_t last_body = FIRST_BODY_ROW + static_cast<lxw_row_t>(count == 0 ? 1 : count) - 1;
    const lxw_row_t total = last_body + 1;
    out.total_row = total;

    // Rows are written once, in order, so the filter and panes are set before the first row.
    if (count > 0)
        check(worksheet_autofilter(ws, HEADER_ROW, 0, last_body, static_cast<lxw_col_t>(ncols - 1)),
              "auto-filter");
    worksheet_freeze_panes(ws, FIRST_BODY_ROW, 0);
    worksheet_set_landscape(ws);  // printed one page wide, the header rows on every page
    worksheet_fit_to_pages(ws, 1, 0);
    check(worksheet_repeat_rows(ws, HEADER_ROW, HEADER_ROW), "print titles");

    title(styles, ws, spec.heading,
          with_interest_rates(note.empty() ? spec.note : note, result.interest_rates), result);

    std::vector<double> widths;
    std::vector<std::string_view> formats;
    for (const ColumnSpec& c : spec.columns) {
        widths.push_back(c.width);
        formats.push_back(c.num_format);
    }
    const TableStyle table = style_table(styles, ws, HEADER_ROW, widths, formats);
    CellWriter writer{ws, styles, table, {}};

    for (std::size_t c = 0; c < ncols; ++c)
        write_text(ws, HEADER_ROW, static_cast<lxw_col_t>(c), spec.columns[c].header, table.header,
                   writer.scratch);

    std::vector<ExactSum> sums(ncols);
    std::vector<Cell> cells(ncols);
    for (std::size_t i = 0; i < count; ++i) {
        // Runs before the first record and then every ROWS_PER_CHECK records; a cancellation
        // leaves from here by exception, with the sheet partly written.
        if (i % ROWS_PER_CHECK == 0) step(i);
        // The cells are reused, so a value or fill the callback does not set would otherwise carry
        // over from the previous record.
        std::fill(cells.begin(), cells.end(), Cell{});
        record(i, cells);
        const auto row = FIRST_BODY_ROW + static_cast<lxw_row_t>(i);
        for (std::size_t c = 0; c < ncols; ++c) {
            writer.write(row, c, cells[c]);
            // Text and empty cells in a summed column add nothing, just as SUM skips them.
            if (const auto* x = std::get_if<double>(&cells[c].value); x && spec.columns[c].sum)
                sums[c].add(*x);
        }
    }
    if (count == 0) {
        // Not wrapped, unlike other long texts: in the narrow column A it would show cut off;
        // unwrapped it runs on over the empty cells beside it.
        write_text(ws, FIRST_BODY_ROW, 0, NO_DEFAULTS, table.cell(0, false, false), writer.scratch);
        for (std::size_t c = 1; c < ncols; ++c) writer.write(FIRST_BODY_ROW, c, Cell{});
    }

    CellStyle total_style;
    total_style.bold = true;
    total_style.fill = TOT_FILL;
    total_style.border = true;
    out.totals.assign(ncols, 0.0);
    for (std::size_t c = 0; c < ncols; ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        // Column A holds the label even if its spec asks for a sum; its entry in `totals` then
        // stays 0.
        if (c == 0) {
            write_text(ws, total, col, total_label, styles.format(total_style), writer.scratch);
        } else if (spec.columns[c].sum) {
            CellStyle s = total_style;
            s.num_format = spec.columns[c].num_format.empty() ? AMT : spec.columns[c].num_format;
            // The value is stored with the formula, so it must cover the same rows as the range.
            // For an empty list the range is the message row, blank in these columns, and the sum
            // is 0.
            out.totals[c] = sums[c].value();
            write_formula(ws, total, col,
                          "=SUM(" + range_ref(FIRST_BODY_ROW, col, last_body, col) + ")",
                          styles.format(s, out.totals[c]), out.totals[c]);
        } else {
            write_blank(ws, total, col, styles.format(total_style));
        }
    }
    return out;
}

}  // namespace corvantis

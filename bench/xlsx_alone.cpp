// The reference for report writing: libxlsxwriter alone, in constant-memory mode, writing the
// same cells as the report's detail sheets for one statement: each value a number, date or text
// with one format per kind, each empty cell a formatted blank, as the report writes them; no
// titles, totals or Summary. Reading and forecasting the statement are not timed.
//   bench_xlsx_alone STATEMENT OUT.xlsx
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <variant>
#include <vector>

#include <xlsxwriter.h>

#include "forecast/analyse.hpp"
#include "report/cells.hpp"
#include "report/detail_sheets.hpp"
#include "settings/load_settings.hpp"

namespace {

// The workbook owns these formats, so the pointers hold only until workbook_close.
struct Formats {
    lxw_format* number;
    lxw_format* date;
    lxw_format* text;
};

// The value's type picks both the libxlsxwriter call and the format. `text` is scratch space that
// the caller lends to every call, so its capacity is reused instead of a string being allocated
// for each text cell.
void write_cell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const corvantis::CellValue& v,
                const Formats& formats, std::string& text) {
    if (const auto* number = std::get_if<double>(&v)) {
        worksheet_write_number(sheet, row, col, *number, formats.number);
    } else if (const auto* date = std::get_if<corvantis::Date>(&v)) {
        // A spreadsheet date is a plain number of days; only the format makes it show as a date.
        if (const auto serial = corvantis::date_serial(*date))
            worksheet_write_number(sheet, row, col, *serial, formats.date);
    } else if (const auto* view = std::get_if<std::string_view>(&v); view && !view->empty()) {
        // A string_view need not end in a null character, which the C interface requires, so the
        // text is copied first.
        text.assign(*view);
        worksheet_write_string(sheet, row, col, text.c_str(), formats.text);
    } else {
        // Takes empty text as well as cells without a value. The format matters: libxlsxwriter
        // ignores a blank cell that has none.
        worksheet_write_blank(sheet, row, col, formats.text);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_xlsx_alone STATEMENT OUT.xlsx\n");
        return 2;
    }
    try {
        // Done before the clock starts, so that only the writing is measured.
        const corvantis::Result result =
            corvantis::analyse(argv[1], corvantis::default_settings(), corvantis::local_now());
        const std::vector<const corvantis::WarningRow*> warnings =
            corvantis::sorted_warnings(result);

        const auto start = std::chrono::steady_clock::now();
        lxw_workbook_options options{};
        // In this mode each row is flushed when a later one begins, so cells must be written in
        // row order, as the loops below do.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* workbook = workbook_new_opt(argv[2], &options);
        const Formats formats{workbook_add_format(workbook), workbook_add_format(workbook),
                              workbook_add_format(workbook)};
        format_set_num_format(formats.number, "#,##0.00");
        format_set_num_format(formats.date, "dd-mmm-yyyy");
        format_set_text_wrap(formats.text);
        std::vector<corvantis::Cell> cells;
        std::string text;
        for (const corvantis::DetailRecords& records :
             corvantis::detail_records(result, warnings)) {
            // With a null name the library numbers the sheets itself.
            lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
            cells.resize(records.spec->columns.size());
            for (std::size_t i = 0; i < records.count; ++i) {
                // One buffer serves all rows of a sheet, so it is cleared first; otherwise a cell
                // left unset for this row would repeat the previous row's value.
                std::fill(cells.begin(), cells.end(), corvantis::Cell{});
                records.cells(i, cells);
                for (std::size_t c = 0; c < cells.size(); ++c)
                    write_cell(sheet, static_cast<lxw_row_t>(i), static_cast<lxw_col_t>(c),
                               cells[c].value, formats, text);
            }
        }
        // Closing assembles the file and frees the workbook with its formats, so it belongs inside
        // the timed span.
        if (workbook_close(workbook) != LXW_NO_ERROR) return 1;
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("xlsx_alone_s=%.3f\n", took);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_xlsx_alone: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}

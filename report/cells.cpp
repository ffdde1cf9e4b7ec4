/*
 * Writes single cells through the workbook library and turns its error codes into exceptions.
 * Texts first pass through cell_text, which leaves the storable form in the caller's `scratch`
 * buffer, and numbers that are not finite are replaced before they reach the library. A date
 * becomes a plain number by date_serial, which writes nothing itself.
 */
#include "report/cells.hpp"

#include <chrono>
#include <cmath>

#include "base/error.hpp"
#include "report/cell_text.hpp"

namespace corvantis {

std::optional<double> date_serial(const Date& d) {
    using namespace std::chrono;
    // 1 March 1900 is serial 61. Spreadsheets count a 29 February 1900 that never was as 60, so
    // only from here on do both counts agree.
    constexpr Date first{year{1900}, month{3}, day{1}};  // earlier serials carry the 1900 leap bug
    constexpr Date last{year{9999}, month{12}, day{31}};
    // ok() refuses a day such as 30 February, which the conversion to sys_days would otherwise
    // carry over into March.
    if (!d.ok() || d < first || d > last) return std::nullopt;
    constexpr sys_days epoch{year{1899} / December / 30};
    return static_cast<double>((sys_days{d} - epoch).count());
}

void check(lxw_error err, std::string_view what) {
    if (err != LXW_NO_ERROR)
        throw Error("Could not write the report (" + std::string(what) + "): " + lxw_strerror(err));
}

std::size_t write_text(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, std::string_view text,
                       FormatFor format_for, std::string& scratch) {
    if (text.empty()) {
        write_blank(ws, row, col, format_for(0));
        return 0;
    }
    // The format is chosen only after this call, because it depends on the number of characters
    // shown after any cut.
    const std::size_t chars = cell_text(text, scratch);
    check(worksheet_write_string(ws, row, col, scratch.c_str(), format_for(chars)), "text cell");
    return chars;
}

std::size_t write_text(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, std::string_view text,
                       lxw_format* format, std::string& scratch) {
    // FormatFor keeps only the address of `same`, which lives until the call below has returned.
    const auto same = [=](std::size_t) { return format; };
    return write_text(ws, row, col, text, same, scratch);
}

void write_number(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, double value,
                  lxw_format* format) {
    if (!std::isfinite(value)) {  // the file format has no infinity or NaN
        // Stored as a text that looks like the error, not as an error value.
        check(worksheet_write_string(ws, row, col, "#NUM!", format), "number cell");
        return;
    }
    check(worksheet_write_number(ws, row, col, value, format), "number cell");
}

void write_blank(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, lxw_format* format) {
    check(worksheet_write_blank(ws, row, col, format), "empty cell");
}

void write_formula(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const std::string& formula,
                   lxw_format* format, double value) {
    // Only the cached result becomes 0; the formula is written unchanged.
    if (!std::isfinite(value)) value = 0;
    check(worksheet_write_formula_num(ws, row, col, formula.c_str(), format, value),
          "formula cell");
}

void write_text_formula(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const std::string& formula,
                        lxw_format* format, std::string_view text, std::string& scratch) {
    // The count is not needed, as the format is fixed; the call is made for the text it leaves in
    // `scratch`.
    cell_text(text, scratch);
    check(worksheet_write_formula_str(ws, row, col, formula.c_str(), format, scratch.c_str()),
          "formula cell");
}

}  // namespace corvantis

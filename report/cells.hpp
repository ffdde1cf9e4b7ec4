// Writing single cells: every value with its own type, texts always as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include <xlsxwriter.h>

#include "statement/records.hpp"

namespace corvantis {

// A value of a report cell: empty, a number, a text or a date.
using CellValue = std::variant<std::monostate, double, std::string_view, Date>;

// The spreadsheet's serial number of a date (days since 30 December 1899), or nothing when the
// date lies outside what a spreadsheet can show (before 1 March 1900 or after 9999).
std::optional<double> date_serial(const Date& d);

// Throws corvantis::Error when a write into the workbook failed.
void check(lxw_error err, std::string_view what);

// A text cell's format chosen by the number of characters the cell shows: refers to a callable
// that outlives the call it is passed to, without copying it. (A std::function copies a lambda
// of more than two pointers to the heap, for every cell of a long sheet.)
class FormatFor {
  public:
    template <class F>
        requires std::is_invocable_r_v<lxw_format*, const F&, std::size_t>
    FormatFor(const F& f)  // NOLINT(google-explicit-constructor): a lambda passes as it is
        : callable_(&f), call_([](const void* callable, std::size_t chars) {
              return (*static_cast<const F*>(callable))(chars);
          }) {}
    lxw_format* operator()(std::size_t chars) const { return call_(callable_, chars); }

  private:
    const void* callable_;
    lxw_format* (*call_)(const void*, std::size_t);
};

// Writers of one cell at a zero-based row and column. A text is stored as text whatever it
// begins with; an empty text leaves the cell empty but formatted. `scratch` is a reusable
// buffer. write_text returns the number of characters the cell shows.
std::size_t write_text(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, std::string_view text,
                       lxw_format* format, std::string& scratch);
// The same with a format that depends on the number of characters the cell shows.
std::size_t write_text(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, std::string_view text,
                       FormatFor format_for, std::string& scratch);
void write_number(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, double value,
                  lxw_format* format);
void write_blank(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, lxw_format* format);
// A formula with its computed value stored as the cached result.
void write_formula(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const std::string& formula,
                   lxw_format* format, double value);
// A formula whose result is a text, with that text, as a cell stores it, as the cached result.
void write_text_formula(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const std::string& formula,
                        lxw_format* format, std::string_view text, std::string& scratch);

}  // namespace corvantis

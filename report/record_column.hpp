// A column of a detail sheet's table: its layout and how one record of the sheet fills it. The
// report writes a sheet from its table, and the golden dump of a Result reads the same table,
// so the two cannot drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "forecast/result.hpp"
#include "report/cells.hpp"
#include "report/detail_sheet.hpp"

namespace corvantis {

// A column of the sheet of `Record`s. `value` is the cell a record gives.
template <class Record>
struct RecordColumn {
    std::string_view header;
    double width = 0;  // characters
    CellValue (*value)(const Record&) = nullptr;
    std::string_view num_format = {};  // body number format; empty for none
    bool sum = false;                  // the total row sums this column
    bool date = false;                 // holds dates
    ColumnId id = ColumnId::None;
};

// The cell of a field, by the field's type.
inline CellValue cell_value(double x) {
    return x;
}
inline CellValue cell_value(int x) {
    return static_cast<double>(x);
}
inline CellValue cell_value(std::string_view s) {
    return s;
}
inline CellValue cell_value(const std::string& s) {
    return std::string_view(s);
}
inline CellValue cell_value(const OptDate& d) {
    if (d) return *d;
    return std::monostate{};
}
inline CellValue cell_value(Severity s) {
    return severity_name(s);
}
inline CellValue cell_value(const WarningRef& ref) {
    if (const auto* x = std::get_if<double>(&ref)) return *x;
    if (const auto* s = std::get_if<std::string>(&ref)) return std::string_view(*s);
    return std::monostate{};
}

template <class T>
struct MemberOf;
template <class Class, class Type>
struct MemberOf<Type Class::*> {
    using type = Class;
};

// The value getter of field `Field` of a record.
template <auto Field>
CellValue of(const typename MemberOf<decltype(Field)>::type& record) {
    return cell_value(record.*Field);
}

// The value getter of field or text `Field` of the deductee row a record refers to.
template <auto Field, class Record>
CellValue of_row(const Record& record) {
    if constexpr (std::is_member_function_pointer_v<decltype(Field)>)
        return cell_value((record.row->*Field)());
    else
        return cell_value(record.row->*Field);
}

// The layout of a sheet's columns, as the sheet builder takes it.
template <class Record, std::size_t N>
constexpr std::array<ColumnSpec, N> layout_of(const std::array<RecordColumn<Record>, N>& table) {
    std::array<ColumnSpec, N> out{};
    for (std::size_t c = 0; c < N; ++c) {
        const RecordColumn<Record>& col = table[c];
        out[c] = ColumnSpec{col.header, col.width, col.num_format, col.sum, col.date, col.id};
    }
    return out;
}

// Fills one cell per column with the values `record` gives.
template <class Record, std::size_t N>
void fill_cells(const std::array<RecordColumn<Record>, N>& table, const Record& record,
                std::span<Cell> cells) {
    for (std::size_t c = 0; c < N; ++c) cells[c].value = table[c].value(record);
}

}  // namespace corvantis

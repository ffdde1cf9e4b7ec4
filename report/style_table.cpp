/*
 * Builds a table's formats before its rows are written, since a cell gets its final style in the
 * same call as its value. style_table sets the widths and header height and asks Styles for each
 * column's four body formats, which body_style describes.
 */
#include "report/style_table.hpp"

#include "report/cells.hpp"

namespace corvantis {

CellStyle body_style(std::string_view num_format, bool wrap, bool date) {
    CellStyle s;
    s.border = true;
    s.valign = VAlign::Top;
    s.wrap = wrap;
    // A column's own number format wins even for a date; DATE_FMT only fills an empty one.
    s.num_format = num_format.empty() && date ? DATE_FMT : num_format;
    return s;
}

TableStyle style_table(Styles& styles, lxw_worksheet* ws, lxw_row_t first_row,
                       std::span<const double> widths,
                       std::span<const std::string_view> num_formats) {
    CellStyle header;
    header.bold = true;
    header.colour = WHITE;
    header.fill = HDR_FILL;
    header.halign = HAlign::Centre;
    header.valign = VAlign::Centre;
    header.wrap = true;
    header.border = true;

    TableStyle table;
    table.header = styles.format(header);
    for (std::size_t c = 0; c < widths.size(); ++c) {
        check(worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                   widths[c], nullptr),
              "column width");
        const std::string_view fmt = c < num_formats.size() ? num_formats[c] : std::string_view{};
        // Only the view is kept, so the format text must outlive the returned table.
        table.num_formats.push_back(fmt);
        auto& f = table.body.emplace_back();
        for (const bool wrap : {false, true})
            for (const bool date : {false, true})
                f[wrap][date] = styles.format(body_style(fmt, wrap, date));
    }
    check(worksheet_set_row(ws, first_row, HEADER_ROW_HEIGHT, nullptr), "row height");
    return table;
}

}  // namespace corvantis

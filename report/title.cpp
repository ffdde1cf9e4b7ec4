/*
 * Puts the heading lines of a worksheet in column A from the first row down, one styled cell a
 * row, with an overload for sheets that also show the deductor line.
 */
#include "report/title.hpp"

#include <string>

#include "report/cells.hpp"

namespace corvantis {

std::string deductor_line(const Result& r) {
    // Copies each value into a std::string, since string_view has no operator+ to join the pieces
    // with.
    const auto v = [&](std::string_view label) { return std::string(r.header_value(label)); };
    return v("Deductor") + "  |  TAN " + v("TAN") + "  |  Form " + v("Form") + "  |  " +
           v("Quarter") + " " + v("Financial year");
}

void title(Styles& styles, lxw_worksheet* ws, std::string_view text, std::string_view sub,
           const Result& result) {
    CellStyle heading;
    heading.bold = true;
    heading.size = 13;
    heading.colour = TITLE_COLOUR;
    CellStyle line;
    line.colour = SUBTITLE_COLOUR;
    CellStyle note = line;
    note.italic = true;

    // Rows are written in ascending order, which a constant-memory workbook requires:
    // libxlsxwriter flushes a row once a later one is started.
    std::string scratch;
    write_text(ws, 0, 0, text, styles.format(heading), scratch);
    write_text(ws, 1, 0, deductor_line(result), styles.format(line), scratch);
    write_text(ws, 2, 0, sub, styles.format(note), scratch);
}

void title(Styles& styles, lxw_worksheet* ws, std::string_view text, std::string_view sub) {
    CellStyle heading;
    heading.size = 14;
    heading.bold = true;
    heading.colour = TITLE_COLOUR;
    CellStyle line;
    line.colour = SUBTITLE_COLOUR;
    std::string scratch;
    write_text(ws, 0, 0, text, styles.format(heading), scratch);
    write_text(ws, 1, 0, sub, styles.format(line), scratch);
}

}  // namespace corvantis

/*
 * Splits delimited text into records in a single forward pass, not line by line, since a quoted
 * field may hold line breaks. The fields with text become cells, and each finished record goes to
 * the sink, whose false ends the pass. The cells and their strings are reused for the next record,
 * so a sink must copy what it wants to keep.
 */
#include "panlist/csv_rows.hpp"

#include <deque>

#include "base/error.hpp"

namespace corvantis {

namespace {

void add_to_field(std::string& field, std::string_view part) {
    if (field.size() + part.size() > MAX_CELL_BYTES)
        throw Error("a field is longer than a spreadsheet cell can be (32,767 characters)");
    field += part;
}

}  // namespace

void csv_rows(std::string_view text, char delimiter, const RowSink& sink) {
    std::size_t at = 0, number = 0;
    Cells cells;
    // A deque keeps its elements in place as it grows at the end; a vector would move the strings,
    // and the views in `cells` could dangle.
    std::deque<std::string> fields;  // the record's fields, which its cells refer to
    std::string field;
    TextCount count{"the file "};
    while (at < text.size()) {
        // One record.
        cells.clear();
        fields.clear();
        count.row = 0;
        std::uint32_t column = 0;
        for (;;) {
            field.clear();
            if (at < text.size() && text[at] == '"') {
                // Quoted: up to the quote that is not doubled, then anything up to the delimiter.
                ++at;
                for (;;) {
                    const std::size_t quote = text.find('"', at);
                    if (quote == std::string_view::npos) {  // unclosed: the rest of the text
                        add_to_field(field, text.substr(at));
                        at = text.size();
                        break;
                    }
                    add_to_field(field, text.substr(at, quote - at));
                    at = quote + 1;
                    if (at < text.size() && text[at] == '"') {
                        add_to_field(field, "\"");
                        ++at;
                    } else {
                        break;
                    }
                }
            }
            // Text after a closing quote joins the field: "ab"cd gives abcd.
            std::size_t end = at;
            while (end < text.size() && text[end] != delimiter && text[end] != '\n' &&
                   text[end] != '\r')
                ++end;
            add_to_field(field, text.substr(at, end - at));
            at = end;
            // An empty field gets no cell but still takes its column, so a,,b gives cells in
            // columns 0 and 2.
            if (!field.empty()) {
                count.add(field.size());
                cells.push_back({column, fields.emplace_back(field)});
            }
            if (at < text.size() && text[at] == delimiter) {
                ++at;
                if (++column >= MAX_COLUMNS)
                    throw Error("a row has more than 16,384 fields, more than a spreadsheet holds");
                continue;
            }
            break;
        }
        // The line end: CR LF, LF or CR.
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
        // A blank line also reaches the sink, with no cells, and takes a number like any other
        // record.
        if (!sink(++number, cells)) return;
    }
}

}  // namespace corvantis

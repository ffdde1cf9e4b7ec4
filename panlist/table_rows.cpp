/*
 * Adds each cell's bytes to a row total and a sheet total and fails once either passes its limit;
 * the reader sets `row` back to zero for each row, while `sheet` runs on.
 */
#include "panlist/table_rows.hpp"

#include <string>

#include "base/error.hpp"

namespace corvantis {

void TextCount::add(std::size_t bytes) {
    row += bytes;
    sheet += bytes;
    if (row > MAX_ROW_TEXT_BYTES)
        throw Error(std::string(holder) +
                    "has a row of more than 16 MB of text, more than a list of PANs can need");
    if (sheet > MAX_SHEET_TEXT_BYTES)
        throw Error(std::string(holder) +
                    "has more than 1 GB of text in its rows, more than a list of PANs can need");
}

}  // namespace corvantis

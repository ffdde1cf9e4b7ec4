// CSV as spreadsheet programs save it: comma, semicolon or tab between fields; fields in double
// quotes may hold the delimiter, line breaks and doubled quotes; CR LF, LF or CR line ends.
#pragma once

#include <string_view>

#include "panlist/table_rows.hpp"

namespace corvantis {

// Hands the records of `text` (UTF-8, without a byte-order mark) to `sink` until it returns
// false. A field longer than MAX_CELL_BYTES or a record of more than MAX_COLUMNS fields is an
// Error.
void csv_rows(std::string_view text, char delimiter, const RowSink& sink);

}  // namespace corvantis

// Reading a list the deductor keeps in a spreadsheet (the PAN status list, the certificates):
// the file's bytes, and its rows whichever of CSV or .xlsx it is.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "panlist/table_rows.hpp"

namespace corvantis {

// Whether a row is the list's header row.
using HeaderTest = std::function<bool(const Cells& cells)>;

// The bytes of the list file at `path`; `what` names the list in errors ("PAN status list").
// Errors do not name the path.
std::string read_list_bytes(const std::filesystem::path& path, std::string_view what);

// Hands the rows of the list in `bytes` to `sink`: an .xlsx workbook's first sheet, or CSV (UTF-8
// with or without a byte-order mark) split at the comma, semicolon or tab under which
// `is_header` finds the widest header row among the first HEADER_ROWS rows. Formats that cannot
// be a list (.xls, UTF-16 text) and unreadable workbooks are Errors naming `what`.
void list_rows(std::string_view bytes, std::string_view what, const HeaderTest& is_header,
               const RowSink& sink);

}  // namespace corvantis

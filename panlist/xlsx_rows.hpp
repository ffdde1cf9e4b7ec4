// The rows of an .xlsx workbook's first sheet (in the workbook's order of sheets): shared and
// inline strings, numbers as written, cells placed by their references.
#pragma once

#include <cstddef>
#include <string_view>

#include "panlist/table_rows.hpp"

namespace corvantis {

// Limits on the shared strings, which are held in memory while the sheet is read.
constexpr std::size_t MAX_SHARED_STRINGS = 2'000'000;
constexpr std::size_t MAX_SHARED_BYTES = std::size_t{64} << 20;  // fits the 32-bit ends

// Hands the rows of the workbook in `bytes` to `sink` until it returns false. Error when the
// bytes are not a workbook that can be read within the limits.
void xlsx_rows(std::string_view bytes, const RowSink& sink);

}  // namespace corvantis

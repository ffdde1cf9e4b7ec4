// Writes a Result as the eight-sheet report workbook.
#pragma once

#include <filesystem>

#include "forecast/result.hpp"

namespace corvantis {

// Writes the workbook for `result` at `path`, replacing any file of that name. The file is
// written to a temporary name in the same folder and renamed onto `path` only when complete.
void write_excel(const Result& result, const std::filesystem::path& path);

}  // namespace corvantis

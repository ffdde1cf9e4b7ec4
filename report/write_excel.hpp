// Writes a Result as the eight-sheet report workbook.
#pragma once

#include <filesystem>

#include "base/progress.hpp"
#include "forecast/result.hpp"
#include "report/save_file.hpp"

namespace corvantis {

// Writes the workbook for `result` at `path`, replacing any file of that name. The file is
// written to a temporary name in the same folder and renamed onto `path` only when complete.
// Reports the Writing and Saving stages to `progress`; when it asks to stop, fails with
// Cancelled at the next check point and leaves neither `path` nor the temporary file.
void write_excel(const Result& result, const std::filesystem::path& path,
                 Progress& progress = no_progress());
// The same, but the workbook, saved and checked, stays under its temporary name: it takes
// `path` only when the file returned is committed, and is removed if it goes uncommitted.
TempFileBeside write_excel_held(const Result& result, const std::filesystem::path& path,
                                Progress& progress = no_progress());

}  // namespace corvantis

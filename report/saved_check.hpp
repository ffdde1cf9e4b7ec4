// Checks that catch a report the workbook library wrote incompletely. The library ignores
// write errors on its temporary files (a full temporary folder, a file size limit) and would
// save a workbook with sheets cut short as if all were well.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <xlsxwriter.h>

namespace corvantis {

// The number of bytes of row data each worksheet has stored so far, in sheet order. Fails
// with corvantis::Error naming `report` when a temporary file reported a write error.
std::vector<std::uint64_t> stored_row_data(lxw_workbook* workbook,
                                           const std::filesystem::path& report);

// Fails with corvantis::Error naming `report` unless the saved file `file` is a complete zip
// whose worksheet parts xl/worksheets/sheet{i+1}.xml hold at least `min_sizes[i]` bytes.
void check_saved_sheets(const std::filesystem::path& file,
                        const std::vector<std::uint64_t>& min_sizes,
                        const std::filesystem::path& report);

}  // namespace corvantis

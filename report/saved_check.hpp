// The check that catches a report the workbook library wrote incompletely. The library ignores
// write errors on its temporary files (a full temporary folder, a file size limit) and would
// save a workbook with sheets cut short as if all were well; the saved file itself is read back.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include <xlsxwriter.h>

namespace corvantis {

// A sheet of the saved workbook, and the last row (zero-based) written to it.
struct SheetEnd {
    std::string_view name;
    lxw_row_t last_row = 0;
};

// Fails with corvantis::Error naming `report` unless the saved file `file` is a complete zip
// whose worksheet parts xl/worksheets/sheet{i+1}.xml are intact (they unpack to the size and
// checksum the zip records) and whole: each ends the worksheet, and its last row is the last row
// of `sheets[i]`.
void check_saved_sheets(const std::filesystem::path& file, const std::vector<SheetEnd>& sheets,
                        const std::filesystem::path& report);

}  // namespace corvantis

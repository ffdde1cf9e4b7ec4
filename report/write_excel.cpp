#include "report/write_excel.hpp"

#include <string>
#include <vector>

#include <xlsxwriter.h>

#include "base/error.hpp"
#include "base/program.hpp"
#include "report/c_numbers.hpp"
#include "report/detail_sheets.hpp"
#include "report/saved_check.hpp"
#include "report/styles.hpp"
#include "report/summary_sheet.hpp"
#include "report/workbook_file.hpp"

namespace corvantis {

TempFileBeside write_excel_held(const Result& result, const std::filesystem::path& path,
                                Progress& progress) {
    check_detail_sheets_fit(result);  // before anything is written
    // Rows go to disk as they are written, so that large reports fit in memory.
    WorkbookFile file(path, "report", true);
    lxw_workbook* wb = file.workbook();

    const std::string summary_name(SUMMARY_SHEET_NAME);
    lxw_worksheet* summary = workbook_add_worksheet(wb, summary_name.c_str());
    if (summary == nullptr) throw Error("Could not add the sheet \"" + summary_name + "\".");
    // libxlsxwriter always marks the workbook for full calculation on load (fullCalcOnLoad).
    Styles styles(wb, result.grouping);
    const DetailSheets details = detail_sheets(wb, styles, result, progress);
    checkpoint(progress, {Stage::Writing, 0, 8, 8});
    // Every sheet with its last row, in sheet order, for the check of the saved file.
    std::vector<SheetEnd> sheet_ends{
        {SUMMARY_SHEET_NAME, summary_sheet(summary, styles, result, details)}};
    for (const DetailSheet& sheet : details)
        sheet_ends.push_back({sheet.spec->name, sheet.total_row});

    const std::string title =
        std::string(APP_NAME) + " v" + std::string(APP_VERSION) + " dated " + std::string(APP_DATE);
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(title.c_str());
    properties.author = const_cast<char*>("Quenlor");
    if (workbook_set_properties(wb, &properties) != LXW_NO_ERROR)
        throw Error("Could not write the report " + c_path(path) + ": document properties");

    checkpoint(progress, {Stage::Saving});
    file.close();
    check_saved_sheets(file.temp_path(), sheet_ends, path);
    checkpoint(progress, {Stage::Saving, 1});  // the last moment at which nothing is left
    return file.take_file();
}

void write_excel(const Result& result, const std::filesystem::path& path, Progress& progress) {
    write_excel_held(result, path, progress).commit();
}

}  // namespace corvantis

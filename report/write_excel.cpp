#include "report/write_excel.hpp"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <xlsxwriter.h>

#include "base/error.hpp"
#include "base/program.hpp"
#include "report/c_numbers.hpp"
#include "report/detail_sheets.hpp"
#include "report/save_file.hpp"
#include "report/saved_check.hpp"
#include "report/styles.hpp"
#include "report/summary_sheet.hpp"

namespace corvantis {

namespace {

struct WorkbookFree {
    void operator()(lxw_workbook* wb) const { lxw_workbook_free(wb); }
};

}  // namespace

void write_excel(const Result& result, const std::filesystem::path& path) {
    check_detail_sheets_fit(result);  // before anything is written
    const CNumbersOnThisThread c_numbers;
    TempFileBeside temp(path);

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as written: large reports fit
    std::unique_ptr<lxw_workbook, WorkbookFree> wb(
        workbook_new_opt(c_path(temp.path()).c_str(), &options));
    if (!wb) throw Error("Could not write the report " + c_path(path) + ": out of memory");

    const std::string summary_name(SUMMARY_SHEET_NAME);
    lxw_worksheet* summary = workbook_add_worksheet(wb.get(), summary_name.c_str());
    if (summary == nullptr) throw Error("Could not add the sheet \"" + summary_name + "\".");
    // libxlsxwriter always marks the workbook for full calculation on load (fullCalcOnLoad).
    Styles styles(wb.get());
    const DetailSheets details = detail_sheets(wb.get(), styles, result);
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
    if (workbook_set_properties(wb.get(), &properties) != LXW_NO_ERROR)
        throw Error("Could not write the report " + c_path(path) + ": document properties");

    errno = 0;
    const lxw_error err = workbook_close(wb.release());  // writes the file and frees the workbook
    if (err != LXW_NO_ERROR) {
        std::string why = lxw_strerror(err);
        if (errno != 0) why += " (" + std::string(std::strerror(errno)) + ")";
        throw Error("Could not write the report " + c_path(path) + ": " + why);
    }
    check_saved_sheets(temp.path(), sheet_ends, path);
    temp.commit();
}

}  // namespace corvantis

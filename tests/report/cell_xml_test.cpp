// The worksheet XML libxlsxwriter writes in constant-memory mode, as the report is written: every
// kind of cell and row the report uses, byte for byte against the text the library wrote before
// its rows and cells were formatted by hand (cell_xml_expected.xml beside this file). Numbers
// in their shortest exact text, strings with &, < and > escaped, control characters as _xHHHH_,
// leading or trailing spaces kept, UTF-8 as is; styled and unstyled cells; row heights, formats,
// hidden and outline rows; column letters past Z.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <string>

#include "report/workbook_file.hpp"
#include "report/workbook_reader.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

// Writes the workbook: a row per kind of cell, then rows that carry only their own attributes.
void write_cells(lxw_workbook* workbook) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Cells");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* amount = workbook_add_format(workbook);
    format_set_num_format(amount, "#,##0.00");

    const double numbers[] = {0.1 + 0.2,
                              -98765432.1,
                              1e-7,
                              2.5e-5,
                              123456789012.34,
                              -2.0 / 3.0,
                              1.7976931348623157e308,
                              std::numeric_limits<double>::denorm_min(),
                              -123.45e21,
                              std::nextafter(1.0, 2.0),
                              0.0,
                              42.0};
    for (lxw_col_t col = 0; col < std::size(numbers); ++col)
        worksheet_write_number(sheet, 0, col, numbers[col], col % 2 ? amount : nullptr);

    const char* strings[] = {"a & b <c> \"d\" 'e'",
                             "tab\there\x01 bell\x07 esc\x1f",
                             " leading",
                             "trailing ",
                             "\xe2\x82\xb9 1,23,456",
                             "\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80",
                             "two\nlines",
                             ">",
                             "x"};
    for (lxw_col_t col = 0; col < std::size(strings); ++col)
        worksheet_write_string(sheet, 1, col, strings[col], col % 2 ? bold : nullptr);

    worksheet_write_blank(sheet, 2, 0, amount);
    worksheet_write_blank(sheet, 2, 1, nullptr);  // no format: not written
    worksheet_write_formula_num(sheet, 2, 2, "=SUM(A1:B1)", amount, -98765431.9);
    worksheet_write_formula_num(sheet, 2, 3, "=IF(A1<B1,\"a&b\",1)", nullptr, 0.1 + 0.2);
    worksheet_write_number(sheet, 2, 27, 7.0, nullptr);      // column AB
    worksheet_write_number(sheet, 2, 16383, 8.0, nullptr);   // column XFD, the last

    worksheet_set_row(sheet, 3, 30.75, nullptr);
    worksheet_write_string(sheet, 3, 0, "tall", nullptr);
    worksheet_set_row(sheet, 4, LXW_DEF_ROW_HEIGHT, bold);
    worksheet_write_number(sheet, 4, 1, 5.0, nullptr);
    lxw_row_col_options hidden_outline = {1, 2, 1};
    worksheet_set_row_opt(sheet, 5, 20, amount, &hidden_outline);
    worksheet_write_number(sheet, 5, 2, 6.0, nullptr);
    worksheet_set_row(sheet, 7, 18, nullptr);  // a row with no cells
    worksheet_write_number(sheet, 1048575, 0, 1.0, nullptr);  // the last row
}

TEST(CellXml, ConstantMemorySheetIsTheExpectedText) {
    if (!have_xml_tools()) GTEST_SKIP() << "unzip and xmllint are needed";
    TempDir dir;
    const auto path = dir.path / "cells.xlsx";
    {
        WorkbookFile file(path, "cells", true);
        write_cells(file.workbook());
        file.save();
    }
    const std::string written = xlsx_part(path, "xl/worksheets/sheet1.xml");
    const auto expected_path = source_dir() / "tests" / "report" / "cell_xml_expected.xml";
    const std::string expected = read_file(expected_path);
    ASSERT_FALSE(expected.empty()) << expected_path;
    if (written != expected) {
        // The written text kept for a diff against the expected file.
        const auto kept = std::filesystem::temp_directory_path() / "cell_xml_written.xml";
        write_file(kept, written);
        ADD_FAILURE() << "the sheet's XML differs from " << expected_path << "; written: " << kept;
    }
}

}  // namespace
}  // namespace corvantis::test

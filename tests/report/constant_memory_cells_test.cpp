// In constant-memory mode libxlsxwriter keeps one row at a time, and the memory of a row's cells
// and of its strings is used again for the rows after it. The test writes the same cells in
// constant memory and in a workbook kept in memory, and holds that every cell reads back the same:
// strings of every length (a row's strings far beyond what the row keeps for them, too), strings
// with control characters, cells written over in their row (a string by a string, a number by
// a string and the other way), formulas with text and number results, formatted blanks,
// booleans, links and comments beside the cells, rows left out, and two sheets written turn
// about, each with its own rows.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <xlsxwriter.h>

#include "report/workbook_file.hpp"
#include "report/workbook_reader.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

constexpr int ROWS = 240;

// A string of `length` characters that differs from row to row and sheet to sheet.
std::string text_of(int length, int row, int col, int sheet) {
    std::string s = std::to_string(sheet) + ":" + std::to_string(row) + ":" + std::to_string(col);
    for (int i = 0; static_cast<int>(s.size()) < length; ++i)
        s += static_cast<char>('a' + (row * 7 + col * 3 + sheet + i) % 26);
    return s.substr(0, static_cast<std::size_t>(length));
}

// Writes row `r` of a sheet (`sheet` tells the two sheets' contents apart).
void write_row(lxw_worksheet* ws, int sheet, int r, lxw_format* bold, lxw_format* amount) {
    const auto row = static_cast<lxw_row_t>(r + r / 10);  // every tenth row left out
    auto str = [&](lxw_col_t col, const std::string& s, lxw_format* f = nullptr) {
        worksheet_write_string(ws, row, col, s.c_str(), f);
    };
    worksheet_write_number(ws, row, 0, r * 1.25 + sheet, r % 2 ? amount : nullptr);
    str(1, text_of(5 + r % 17, r, 1, sheet), r % 3 ? nullptr : bold);
    // Lengths that climb and wrap, so that a row's strings fill what the row keeps for them to
    // every degree, and every seventh row's pass it many times over.
    for (lxw_col_t c = 2; c < 6; ++c)
        str(c, text_of((r * 131 + c * 977) % (r % 7 ? 2600 : 9000) + 1, r, c, sheet));
    if (r % 5 == 0) str(6, "bell\x07 tab\t esc\x1b " + std::to_string(r), bold);
    if (r % 4 == 1) {
        str(7, "first " + std::to_string(r));
        str(7, text_of(300, r, 7, sheet));
        worksheet_write_number(ws, row, 8, r, nullptr);
        str(8, "over a number " + std::to_string(r));
        str(9, text_of(40, r, 9, sheet));
        worksheet_write_number(ws, row, 9, -r, amount);
    }
    const std::string result = "result " + std::to_string(r);
    if (r % 3 == 0)
        worksheet_write_formula_str(ws, row, 10, "=B1&\"x\"", nullptr, result.c_str());
    else if (r % 3 == 1)
        worksheet_write_formula_num(ws, row, 10, "=A1*2", amount, r * 2.0);
    else
        worksheet_write_number(ws, row, 10, r * 0.5, nullptr);
    if (r % 9 == 0) {
        worksheet_write_blank(ws, row, 11, amount);
        worksheet_write_boolean(ws, row, 12, r % 2, nullptr);
    }
    if (r % 8 == 0) worksheet_write_url(ws, row, 13, "https://example.com/a?b=1&c=2", nullptr);
    if (r % 10 == 3) {
        worksheet_write_number(ws, row, 14, r, nullptr);
        worksheet_write_comment(ws, row, 14, ("note " + std::to_string(r)).c_str());
    }
}

// Writes both sheets, a row of one and then the same row of the other.
void write_sheets(lxw_workbook* wb) {
    lxw_worksheet* sheets[] = {workbook_add_worksheet(wb, "One"),
                               workbook_add_worksheet(wb, "Two")};
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* amount = workbook_add_format(wb);
    format_set_num_format(amount, "#,##0.00");
    for (int r = 0; r < ROWS; ++r)
        for (int s = 0; s < 2; ++s) write_row(sheets[s], s, r, bold, amount);
}

// A cell as both kinds of workbook write it: a string is shared in one and inline in the other.
std::string cell_text(const XCell& c) {
    const std::string type = c.type == "s" || c.type == "inlineStr" ? "string" : c.type;
    return type + " | " + c.value + " | " + c.formula + " | " + c.format.num_format +
           (c.format.bold ? " | bold" : "");
}

TEST(ConstantMemoryCells, ReadBackAsTheSameCellsWrittenInMemory) {
    if (!have_xml_tools()) GTEST_SKIP() << "unzip and xmllint are needed";
    TempDir dir;
    const auto in_memory = dir.path / "memory.xlsx";
    const auto constant = dir.path / "constant.xlsx";
    for (const auto& [path, constant_memory] :
         {std::pair{in_memory, false}, std::pair{constant, true}}) {
        WorkbookFile file(path, "cells", constant_memory);
        write_sheets(file.workbook());
        file.save();
    }
    const Workbook expected(in_memory), written(constant);
    for (const char* name : {"One", "Two"}) {
        SCOPED_TRACE(name);
        const XSheet want = expected.sheet(name), got = written.sheet(name);
        ASSERT_GT(want.cells.size(), static_cast<std::size_t>(ROWS) * 6);
        EXPECT_EQ(got.cells.size(), want.cells.size());
        for (const auto& [ref, cell] : want.cells)
            EXPECT_EQ(cell_text(got.at(ref)), cell_text(cell)) << ref;
    }
}

}  // namespace
}  // namespace corvantis::test

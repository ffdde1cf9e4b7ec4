// Amounts grouped the Indian way as LibreOffice shows them: the report's amount formats on
// amounts from zero to a hundred crore, negative ones included, and a whole report forecast with
// the setting, with its summary text.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <string>

#include "report/styles.hpp"
#include "run/run.hpp"
#include "support/libreoffice.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

// Converts `xlsx` to one CSV per sheet in `out`, each cell as the spreadsheet shows it.
void shown_as_csv(const std::string& office, const std::filesystem::path& work,
                  const std::filesystem::path& xlsx, const std::filesystem::path& out) {
    write_recalc_profile(work / "profile");
    const std::string command =
        office + " -env:UserInstallation=file://" + (work / "profile").string() +
        " --headless --convert-to " +
        shell_quote("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1") +
        " --outdir " + shell_quote(out.string()) + " " + shell_quote(xlsx.string()) +
        " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct Shown {
    double value;
    const char* amount;  // under AMT
    const char* whole;   // under INT
};

// Red negatives show in CSV as their text; the colour is not kept.
const Shown SHOWN[] = {
    {0, "-", "-"},
    {5, "5.00", "5"},
    {99999.99, "99,999.99", "1,00,000"},
    {99999.996, "1,00,000.00", "1,00,000"},
    {100000, "1,00,000.00", "1,00,000"},
    {1234567.5, "12,34,567.50", "12,34,568"},
    {9999999.99, "99,99,999.99", "1,00,00,000"},
    {12345678.9, "1,23,45,678.90", "1,23,45,679"},
    {1234567890.12, "1,23,45,67,890.12", "1,23,45,67,890"},
    {-5, "-5.00", "-5"},
    {-1234.5, "-1,234.50", "-1,235"},
    {-123456.78, "-1,23,456.78", "-1,23,457"},
    {-12345678, "-1,23,45,678.00", "-1,23,45,678"},
};

TEST(IndianGroupingInLibreOffice, EachAmountShowsInLakhsAndCroresWithItsSign) {
    const std::string office = on_path("soffice") ? "soffice" : "libreoffice";
    if (!on_path(office))
        GTEST_SKIP() << "LibreOffice (soffice) is not on PATH; install libreoffice-calc";
    TempDir dir;
    const auto xlsx = dir.path / "grouping.xlsx";
    lxw_workbook* wb = workbook_new(xlsx.string().c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Amounts");
    Styles styles(wb, DigitGrouping::Indian);
    CellStyle amount, whole;
    amount.num_format = AMT;
    whole.num_format = INT;
    for (lxw_row_t r = 0; r < std::size(SHOWN); ++r) {
        worksheet_write_number(ws, r, 0, SHOWN[r].value, styles.format(amount, SHOWN[r].value));
        worksheet_write_number(ws, r, 1, SHOWN[r].value, styles.format(whole, SHOWN[r].value));
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    shown_as_csv(office, dir.path, xlsx, dir.path / "csv");
    const Rows rows = parse_csv(read_file(dir.path / "csv" / "grouping-Amounts.csv"));
    ASSERT_EQ(rows.size(), std::size(SHOWN));
    for (std::size_t r = 0; r < std::size(SHOWN); ++r) {
        SCOPED_TRACE(SHOWN[r].value);
        EXPECT_EQ(rows[r][0], SHOWN[r].amount);
        EXPECT_EQ(rows[r][1], SHOWN[r].whole);
    }
}

TEST(IndianGroupingInLibreOffice, AReportAndItsSummaryTextInLakhs) {
    const std::string office = on_path("soffice") ? "soffice" : "libreoffice";
    if (!on_path(office))
        GTEST_SKIP() << "LibreOffice (soffice) is not on PATH; install libreoffice-calc";
    TempDir dir;
    // A professional fee of 1.5 crore without TDS: 15 lakh short.
    write_file(dir.path / "big.txt",
               statement({fh(), bh(), cd(1, 1, "0.00"),
                          dd(1, "ABCPE1234F", "ASHA RAO", "1027", "05042026", "15000000.00",
                             "0.00")}));
    const Settings settings = settings_with(R"({"number_grouping": "indian"})");
    const RunOutput out = run(dir.path / "big.txt", settings, LocalTime{Date{std::chrono::year{2026} / 12 / 16}, 10, 30, 0});
    EXPECT_NE(out.summary.find("Short deduction: Rs 15,00,000.00 (1 rows)"), std::string::npos)
        << out.summary;
    shown_as_csv(office, dir.path, out.report_path, dir.path / "csv");
    const std::string stem = out.report_path.stem().string();
    const Rows sd = parse_csv(read_file(dir.path / "csv" / (stem + "-Short Deduction.csv")));
    EXPECT_EQ(cell(sd, "G6"), "1,50,00,000.00");  // amount paid
    EXPECT_EQ(cell(sd, "L6"), "15,00,000.00");    // short deduction
    EXPECT_EQ(cell(sd, "L7"), "15,00,000.00");    // its total, by formula
    const Rows summary = parse_csv(read_file(dir.path / "csv" / (stem + "-Summary.csv")));
    EXPECT_EQ(cell(summary, "C19"), "15,00,000.00");
}

}  // namespace
}  // namespace corvantis::test

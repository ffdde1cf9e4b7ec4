// The saved workbook read back from its XML: sheets, cells, formulas, formats, filters, panes,
// merges, the comment and the cached results of every formula.
#include "report/write_excel.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "base/error.hpp"
#include "run/report_totals.hpp"
#include "report/sample_results.hpp"
#include "report/workbook_reader.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

// Sample results are saved through write_excel, then Workbook opens the saved file and the tests
// compare its cells, styles and raw XML with literal expectations. FullReport writes one filled
// report for its whole suite and its tests only read it; the later tests write their own through
// Saved or directly. Expected cell addresses follow from the number of body rows: on a detail
// sheet the header is row 5, the body starts at row 6 and the total comes straight after it. The
// last two tests switch the process to a comma locale, so they must put it back before they end.
constexpr const char* NAVY = "1F3864";
constexpr const char* AMT_CODE = "#,##0.00;[Red]-#,##0.00;-";
constexpr const char* INT_CODE = "#,##0;[Red]-#,##0;-";
constexpr const char* DATE_CODE = "DD-MMM-YYYY";

// The order is the tab order, with Summary at index 0, which the empty report test skips by
// starting at 1. The worksheet parts follow it as well: PAN Error is third and is read as
// sheet3.xml, Warnings is seventh and is read as sheet7.xml.
const std::vector<std::string> SHEETS{
    "Summary",       "Short Deduction",       "PAN Error",
    "Short Payment", "Interest Late Payment", "Interest Late Deduction",
    "Warnings",      "Challan Allocation"};

// Matching on the local name avoids registering the XML namespaces with xpath. The result ends
// after its predicate, so callers can append another predicate or a step: q("row") +
// "[@r='5']/@ht" picks the height of row 5. The name is inserted unescaped, so it must not contain
// a single quote.
std::string q(const std::string& local_name) {
    return "//*[local-name()='" + local_name + "']";
}

// Writes `result` once per test suite and keeps the workbook for reading.
struct Saved {
    // Must stay the first member: path is built from dir.path, and members are initialised in
    // declaration order. Destruction runs in reverse, so the book goes before the directory.
    TempDir dir;
    std::filesystem::path path;
    std::unique_ptr<Workbook> book;
    explicit Saved(const Result& r) : path(dir.path / "report.xlsx") {
        // The file must be complete before the next line opens it.
        write_excel(r, path);
        book = std::make_unique<Workbook>(path);
    }
};

// A macro and not a function, because GTEST_SKIP returns from the function it is expanded in;
// inside a helper it would end only the helper and the test would carry on.
#define SKIP_WITHOUT_XML_TOOLS()                                         \
    if (!have_xml_tools())                                               \
    GTEST_SKIP() << "unzip and xmllint are needed to read the workbook " \
                    "back"

// The tests of this suite share one Result and one saved workbook, since writing and unpacking a
// report for each would be slow. They get const references only, so no test can change what the
// next one sees.
class FullReport : public ::testing::Test {
  protected:
    void SetUp() override { SKIP_WITHOUT_XML_TOOLS(); }
    // The Result is created first because Saved writes from it. Both live until TearDownTestSuite,
    // so the references from book() and result() are valid in any test body of the suite.
    static void SetUpTestSuite() {
        result_ = new Result(full_result());
        saved_ = new Saved(*result_);
    }
    static void TearDownTestSuite() {
        delete saved_;
        delete result_;
    }
    static const Workbook& book() { return *saved_->book; }
    static const Result& result() { return *result_; }
    static Result* result_;
    static Saved* saved_;
};
Result* FullReport::result_ = nullptr;
Saved* FullReport::saved_ = nullptr;

TEST_F(FullReport, EightSheetsInOrderWithPropertiesAndCalculationOnLoad) {
    EXPECT_EQ(book().sheet_names(), SHEETS);
    const std::string workbook = book().part("xl/workbook.xml");
    // This flag makes a spreadsheet program recompute the formulas on opening. Programs that do
    // not calculate show the cached results, which is why those are tested separately.
    EXPECT_EQ(xpath(workbook, "string(" + q("calcPr") + "/@fullCalcOnLoad)"), "1");
    const std::string core = book().part("docProps/core.xml");
    EXPECT_EQ(xpath(core, "string(" + q("creator") + ")"), "Quenlor");
    EXPECT_EQ(xpath(core, "string(" + q("title") + ")"), "Corvantis v2.0 dated 09-Oct-2026");
    // The file opens on the Summary.
    EXPECT_EQ(xpath(book().sheet("Summary").xml, "string(" + q("sheetView") + "/@tabSelected)"),
              "1");
}

TEST_F(FullReport, DetailSheetTitleHeaderAndPanes) {
    const XSheet s = book().sheet("Short Deduction");
    EXPECT_EQ(s.text("A1"), "Short Deduction - forecast");
    EXPECT_TRUE(s.at("A1").format.bold);
    EXPECT_EQ(s.at("A1").format.size, 13);
    EXPECT_EQ(s.at("A1").format.colour, NAVY);
    EXPECT_EQ(s.at("A1").format.font, "Arial");
    EXPECT_FALSE(s.at("A1").format.wrap);
    EXPECT_EQ(s.text("A2"),
              "Acme Traders Pvt Ltd  |  TAN MUMA12345B  |  Form 140 (26Q)  |  Q1 2026-27");
    EXPECT_EQ(s.at("A2").format.size, 9);
    EXPECT_EQ(s.at("A2").format.colour, "595959");
    EXPECT_FALSE(s.at("A2").format.italic);
    EXPECT_TRUE(s.at("A3").format.italic);
    // Only the first 21 characters are compared, so the rest of the explanation can be reworded
    // without touching this test.
    EXPECT_EQ(s.text("A3").substr(0, 21), "TDS required = amount");
    EXPECT_FALSE(s.at("A4").present);

    const CellFormat h = s.at("L5").format;
    EXPECT_EQ(s.text("L5"), "Short deduction (Rs)");
    EXPECT_TRUE(h.bold);
    EXPECT_EQ(h.colour, "FFFFFF");
    EXPECT_EQ(h.fill, NAVY);
    EXPECT_EQ(h.halign, "center");
    EXPECT_EQ(h.valign, "center");
    EXPECT_TRUE(h.wrap);
    EXPECT_TRUE(h.border);
    EXPECT_EQ(h.border_colour, "BFBFBF");
    EXPECT_EQ(xpath(s.xml, "string(" + q("row") + "[@r='5']/@ht)"), "42");

    // Five frozen rows (ySplit 5) make A6 the first cell that scrolls. The empty xSplit means the
    // attribute is absent, as string() of an empty node set is an empty string, so no column is
    // frozen.
    EXPECT_EQ(xpath(s.xml, "string(" + q("pane") + "/@topLeftCell)"), "A6");
    EXPECT_EQ(xpath(s.xml, "string(" + q("pane") + "/@ySplit)"), "5");
    EXPECT_EQ(xpath(s.xml, "string(" + q("pane") + "/@xSplit)"), "");
    EXPECT_EQ(xpath(s.xml, "string(" + q("pane") + "/@state)"), "frozen");
    // The range covers header row 5 and the three body rows 6 to 8. Total row 9 stays outside, so
    // filtering or sorting does not move or hide it.
    EXPECT_EQ(xpath(s.xml, "string(" + q("autoFilter") + "/@ref)"), "A5:Q8");
    // Grid lines are on by default, so a missing attribute and an explicit 1 both pass; only an
    // explicit 0 fails.
    EXPECT_EQ(xpath(s.xml, "count(" + q("sheetView") + "[@showGridLines='0'])"), "0");

    // Widths in characters, stored with the spreadsheet's padding of 0.7109375.
    const double widths[] = {6, 6, 12, 30, 8, 11, 14, 13, 9, 9, 13, 12, 8, 10, 20, 40, 34};
    for (int c = 0; c < 17; ++c) {
        const std::string n = std::to_string(c + 1);
        // One col element may cover a run of neighbouring columns with equal width, so the column
        // number is looked up between min and max instead of being matched exactly.
        const std::string w =
            xpath(s.xml, "string(" + q("col") + "[@min<=" + n + " and @max>=" + n + "]/@width)");
        // Has to be an ASSERT: std::stod throws on an empty string, which would hide which column
        // is missing.
        ASSERT_FALSE(w.empty()) << "column " << n;
        EXPECT_NEAR(std::stod(w), widths[c] + 0.7109375, 1e-9) << "column " << n;
    }
}

TEST_F(FullReport, BodyCellsKeepTheirTypesAndFormats) {
    const XSheet s = book().sheet("Short Deduction");
    // A name that looks like a formula is stored as text.
    EXPECT_EQ(s.at("D6").type, "inlineStr");
    EXPECT_EQ(s.text("D6"), "=HYPERLINK(\"x\")");
    EXPECT_EQ(s.at("D6").formula, "");
    // A number cell carries no type attribute, unlike the inline strings above, so an empty type
    // together with a value means a real number.
    EXPECT_EQ(s.at("A6").type, "");
    EXPECT_EQ(s.number("A6"), 1);
    // 7 May 2026 is serial 46149, shown as 07-May-2026.
    EXPECT_EQ(s.number("F6"), 46149);
    EXPECT_EQ(s.at("F6").format.num_format, DATE_CODE);
    // A row without a base date: empty, bordered, without the date format.
    EXPECT_TRUE(s.at("F7").present);
    EXPECT_EQ(s.at("F7").value, "");
    EXPECT_TRUE(s.at("F7").format.border);
    EXPECT_EQ(s.at("F7").format.num_format, "General");

    // One cell per formatted column of the first body row. Rates keep four decimals, months are
    // plain integers, and the two rupee formats differ in whether paise are shown.
    const std::pair<const char*, const char*> formats[] = {
        {"G6", AMT_CODE}, {"I6", "0.0000"}, {"J6", "0.0000"}, {"K6", AMT_CODE},
        {"L6", AMT_CODE}, {"M6", "0"},      {"N6", INT_CODE}, {"O6", "General"}};
    for (const auto& [ref, code] : formats) EXPECT_EQ(s.at(ref).format.num_format, code) << ref;
    const CellFormat body = s.at("C6").format;
    EXPECT_EQ(body.size, 9);
    EXPECT_FALSE(body.bold);
    EXPECT_TRUE(body.border);
    EXPECT_EQ(body.valign, "top");
    EXPECT_EQ(body.halign, "");
    EXPECT_EQ(body.fill, "");
    // Wrapped only above 25 characters.
    EXPECT_FALSE(s.at("P6").format.wrap);  // "Section 393(1) at 10%"
    EXPECT_TRUE(s.at("Q6").format.wrap);

    // Leading zeros of BSR codes and challan serials survive as text.
    for (const char* sheet : {"Short Payment", "Interest Late Payment", "Challan Allocation"}) {
        const XSheet c = book().sheet(sheet);
        EXPECT_EQ(c.at("B6").type, "inlineStr") << sheet;
        EXPECT_EQ(c.text("B6"), "0510308") << sheet;
        EXPECT_EQ(c.text("C6"), "00012") << sheet;
    }
}

TEST_F(FullReport, TotalRowsSumTheBodyWithCachedResults) {
    // rows is the number of body rows the sample gives that sheet, and every expected address
    // below is derived from it. sum_cols lists the columns whose total cell holds a SUM; the
    // others must stay without a formula.
    struct Case {
        const char* sheet;
        int rows;
        const char* last_col;
        std::vector<std::string> sum_cols;
    };
    const Case cases[] = {
        {"Short Deduction", 3, "Q", {"G", "H", "K", "L", "N"}},
        {"PAN Error", 2, "H", {"F", "G"}},
        {"Short Payment", 1, "J", {"G", "H"}},
        {"Interest Late Payment", 2, "H", {"F", "G", "H"}},
        {"Interest Late Deduction", 2, "J", {"H", "J"}},
        {"Warnings", 4, "H", {}},
        {"Challan Allocation", 2, "J", {"E", "F", "G", "H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        const XSheet s = book().sheet(c.sheet);
        // With 3 rows, as on Short Deduction, the body ends at row 8 and the total is row 9; with
        // 1 row, as on Short Payment, these are 6 and 7.
        const std::string last_body = std::to_string(5 + c.rows);
        const std::string total = std::to_string(6 + c.rows);
        EXPECT_EQ(xpath(s.xml, "string(" + q("autoFilter") + "/@ref)"),
                  "A5:" + std::string(c.last_col) + last_body);
        const XCell& label = s.at("A" + total);
        EXPECT_TRUE(label.format.bold);
        EXPECT_EQ(label.format.fill, "F2F2F2");
        EXPECT_TRUE(label.format.border);
        EXPECT_EQ(label.format.valign, "");
        // Column A holds the label and was checked above, so the walk starts at B. It steps
        // through single characters, which works only while the last column is Z or earlier.
        for (char col = 'B'; col <= c.last_col[0]; ++col) {
            const std::string letter(1, col);
            const XCell& cell = s.at(letter + total);
            EXPECT_TRUE(cell.format.bold && cell.format.fill == "F2F2F2") << letter;
            const bool summed =
                std::find(c.sum_cols.begin(), c.sum_cols.end(), letter) != c.sum_cols.end();
            // Unsummed columns, such as the rates and months of Short Deduction, still get the
            // total style, so the row reads as one band, but no formula.
            if (!summed) {
                EXPECT_EQ(cell.formula, "") << letter;
                continue;
            }
            EXPECT_EQ(cell.formula, "SUM(" + letter + "6:" + letter + last_body + ")");
            double sum = 0;
            // The expected sum is built from the body cells of the file itself, so a cached total
            // that disagrees with the rows above it fails even if the formula is right.
            for (int r = 6; r < 6 + c.rows; ++r) sum += s.number(letter + std::to_string(r));
            EXPECT_NEAR(std::stod(cell.value), sum, 1e-9) << letter;
            // A total must look like the figures it adds up, so its number format is taken from
            // the first body row instead of being listed again.
            const std::string body_format = s.at(letter + "6").format.num_format;
            EXPECT_EQ(cell.format.num_format, body_format) << letter;
        }
    }
    EXPECT_EQ(book().sheet("Short Deduction").text("A9"), "Total");
    EXPECT_NEAR(book().sheet("Short Deduction").number("L9"), 10300.07, 1e-9);
}

TEST_F(FullReport, ColumnHeadersOfEverySheet) {
    const std::pair<const char*, const char*> cases[] = {
        {"Short Deduction",
         "CD Sr.|DD Sr.|PAN|Deductee|Section|Date of payment|Amount paid (Rs)|TDS deducted "
         "(Rs)|Rate in file (%)|Rate required (%)|TDS required (Rs)|Short deduction "
         "(Rs)|Months (interest)|Interest est. (Rs)|Category|Basis|How to fix"},
        {"PAN Error", "CD Sr.|DD Sr.|PAN in file|Deductee|Section|Amount paid (Rs)|TDS (Rs)|Issue"},
        {"Short Payment",
         "CD Sr.|BSR code|Challan serial|Challan date|Challan TDS amount (Rs)|TDS tagged by "
         "deductee rows (Rs)|Short payment (Rs)|Interest est. (Rs)|Reason|How to fix"},
        {"Interest Late Payment",
         "CD Sr.|BSR code|Challan serial|Deposit date|TDS in challan (Rs)|Interest due "
         "(Rs)|Interest paid in challan (Rs)|Interest short (Rs)"},
        {"Interest Late Deduction",
         "CD Sr.|DD Sr.|PAN|Deductee|Section|Date of payment|Date of deduction|TDS "
         "(Rs)|Months|Interest (Rs)"},
        {"Warnings", "Severity|Area|CD Sr.|DD Sr.|PAN|Deductee|Issue / risk|Suggested action"},
        {"Challan Allocation",
         "CD Sr.|BSR code|Challan serial|Challan date|TDS (Rs)|Interest (Rs)|Total deposited "
         "(Rs)|TDS tagged by deductees (Rs)|Deductee rows|Rows per challan record"},
    };
    for (const auto& [sheet, headers] : cases) {
        const XSheet s = book().sheet(sheet);
        std::string joined;
        // The walk ends at the first absent cell in row 5. A missing header therefore shortens the
        // joined text and an extra one lengthens it, and either fails the comparison.
        for (char col = 'A'; s.at(std::string(1, col) + "5").present; ++col) {
            if (!joined.empty()) joined += '|';
            joined += s.text(std::string(1, col) + "5");
        }
        EXPECT_EQ(joined, headers) << sheet;
    }
}

// Equal severities must keep the order in which they were raised, so "High first" comes before
// "High second". "Info first" is raised before the others yet is listed last.
TEST_F(FullReport, WarningsSortedBySeverityWithFillsAndCount) {
    const XSheet s = book().sheet("Warnings");
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"High", "High first", "F8CBAD"},
        {"High", "High second", "F8CBAD"},
        {"Low", "Low one", "DDEBF7"},
        {"Info", "Info first", "EDEDED"}};
    int r = 6;
    for (const auto& [severity, issue, fill] : rows) {
        const std::string n = std::to_string(r++);
        EXPECT_EQ(s.text("A" + n), severity);
        EXPECT_EQ(s.text("G" + n), issue);
        EXPECT_EQ(s.at("A" + n).format.fill, fill);
        EXPECT_TRUE(s.at("A" + n).format.border);
        // Only the severity cell is coloured; the rest of the row stays unfilled.
        EXPECT_EQ(s.at("B" + n).format.fill, "") << n;
    }
    EXPECT_EQ(s.text("C7"), "1, 2");  // several challans: a text
    EXPECT_EQ(s.at("C7").type, "inlineStr");
    EXPECT_EQ(s.number("C8"), 1);  // one challan: a number
    // A warning tied to no challan leaves the cell empty instead of showing 0.
    EXPECT_FALSE(s.at("C6").value.size());
    // Warnings has nothing to sum, so its label carries the row count. Four body rows from row 6
    // put it in row 10.
    EXPECT_EQ(s.text("A10"), "Total: 4");
    EXPECT_EQ(s.at("A10").format.fill, "F2F2F2");
    // The Result's own list keeps the raised order.
    EXPECT_EQ(result().warnings[0].issue, "Info first");
}

TEST_F(FullReport, SummaryLayout) {
    const XSheet s = book().sheet("Summary");
    EXPECT_EQ(s.text("A1"), "Corvantis - Forecast of TRACES Justification Report");
    EXPECT_EQ(s.at("A1").format.size, 14);
    EXPECT_TRUE(s.at("A1").format.bold);
    EXPECT_TRUE(s.at("A2").format.italic);
    EXPECT_EQ(s.text("A3"), "Version 2.0 dated 09-Oct-2026");
    EXPECT_FALSE(s.at("A3").format.italic);
    EXPECT_EQ(s.text("A4"), "Deductor");
    EXPECT_TRUE(s.at("A4").format.bold);
    EXPECT_EQ(s.text("B4"), "Acme Traders Pvt Ltd");
    EXPECT_FALSE(s.at("B4").format.border);
    EXPECT_EQ(s.text("A14"), "Filing date assumed");
    EXPECT_EQ(s.text("A16"), "Report generated");

    // The comment on B14 with its author.
    const std::string comments = book().part("xl/comments1.xml");
    EXPECT_EQ(xpath(comments, "string(" + q("comment") + "/@ref)"), "B14");
    // authorId counts from 0 while XPath positions count from 1, hence the added 1: author 0 is
    // the element at position 1.
    EXPECT_EQ(
        xpath(comments, "string(" + q("author") + "[position()=" + q("comment") + "/@authorId+1])"),
        "Corvantis");
    EXPECT_EQ(xpath(comments, "string(" + q("comment") + ")"),
              "Change filing_date / interest_calc_date in corvantis_config.json if needed.");

    EXPECT_EQ(s.text("C18"), "Default amount (Rs) (a)");
    EXPECT_EQ(s.at("C18").format.fill, NAVY);
    // The links to the detail sheets must hit their total rows, which move with the number of body
    // rows: three Short Deduction rows give L9, one Short Payment row gives G7. MAX keeps an
    // overpaid line from reducing the others, and E27 rounds to tens, so 12344.60 would become
    // 12340.
    const std::tuple<const char*, const char*, const char*> formulas[] = {
        {"C19", "'Short Deduction'!L9", "0"},
        {"C20", "'Short Deduction'!N9", "0"},
        {"C21", "'Short Payment'!G7", "0"},
        {"C22", "'Short Payment'!H7", "0"},
        {"C23", "'Interest Late Deduction'!J8", "0"},
        {"C24", "'Interest Late Payment'!F8", "0"},
        {"D24", "'Interest Late Payment'!G8", ""},
        {"E19", "MAX(C19-D19,0)", ""},
        {"E25", "MAX(C25-D25,0)", ""},
        {"E26", "SUM(E19:E25)", ""},
        {"E27", "ROUND(E26/10,0)*10", ""}};
    for (const auto& [ref, formula, unused] : formulas) {
        EXPECT_EQ(s.at(ref).formula, formula) << ref;
        EXPECT_EQ(s.at(ref).format.num_format, AMT_CODE) << ref;
    }
    EXPECT_EQ(s.at("A19").type, "inlineStr");
    // The line labels are text even where they look like numbers, so that "1" and "(a)" form one
    // uniform column.
    EXPECT_EQ(s.text("A19"), "1");
    EXPECT_EQ(s.text("A20"), "(a)");
    // D19 is a plain number, not a formula. Column D is subtracted in column E, so it has to be
    // numeric.
    EXPECT_EQ(s.at("D19").type, "");
    EXPECT_EQ(s.number("D19"), 0);
    // The fee comes from the run as a plain value; no detail sheet holds it, so there is nothing
    // to link to, and G25 names the Summary itself.
    EXPECT_EQ(s.number("C25"), 600);
    EXPECT_EQ(s.at("C25").formula, "");
    // These equal the body row counts of the detail sheets: 3, 1, 2 and 2.
    const std::pair<const char*, double> counts[] = {
        {"F19", 3}, {"F21", 1}, {"F23", 2}, {"F24", 2}};
    for (const auto& [ref, n] : counts) EXPECT_EQ(s.number(ref), n) << ref;
    EXPECT_EQ(s.at("F20").value, "");
    EXPECT_EQ(s.text("F25"), "3 day(s) after due date 31-Jul-2026");
    EXPECT_EQ(s.text("G23"), "Interest Late Deduction");
    EXPECT_EQ(s.text("G25"), "Summary");
    EXPECT_EQ(s.text("B26"), "Payable (Rs)");
    EXPECT_EQ(s.text("B27"), "Net payable, rounded to nearest Rs 10 (as CPC does)");

    // C23, C24 and D24 show short numbers but still wrap, which fits the 25 character limit being
    // applied to the formula text: the link in C23 has 28 characters, the one in C22 below has 18.
    for (const char* ref : {"B20", "B22", "B23", "B27", "C23", "C24", "D24", "F25"})
        EXPECT_TRUE(s.at(ref).format.wrap) << ref;
    for (const char* ref : {"B19", "B21", "C19", "C22", "E24", "G23"})
        EXPECT_FALSE(s.at(ref).format.wrap) << ref;
    for (const char* ref : {"A26", "B26", "E26", "G26", "A27", "E27"}) {
        EXPECT_TRUE(s.at(ref).format.bold) << ref;
        EXPECT_EQ(s.at(ref).format.fill, "F2F2F2") << ref;
        EXPECT_TRUE(s.at(ref).format.border) << ref;
    }
    EXPECT_FALSE(s.at("B25").format.bold);

    EXPECT_EQ(s.text("A29"), "Warnings (not in payable)");
    // A severity without warnings keeps its row and shows 0, so the four rows stay at 30 to 33
    // whatever the run found.
    const std::tuple<const char*, double, const char*> severities[] = {{"High", 2, "F8CBAD"},
                                                                       {"Medium", 0, "FFE699"},
                                                                       {"Low", 1, "DDEBF7"},
                                                                       {"Info", 1, "EDEDED"}};
    int row = 30;
    for (const auto& [name, n, fill] : severities) {
        const std::string r = std::to_string(row++);
        EXPECT_EQ(s.text("A" + r), name);
        EXPECT_EQ(s.at("A" + r).format.fill, fill);
        EXPECT_EQ(s.at("A" + r).format.halign, "left");
        EXPECT_EQ(s.number("B" + r), n);
        EXPECT_FALSE(s.at("B" + r).format.border);
    }
    EXPECT_EQ(s.text("A34"), "PAN error rows: 2 (see PAN Error sheet)");
    EXPECT_EQ(s.text("A36"), "Notes");
    EXPECT_EQ(s.text("A39"),
              "- Section rates and thresholds come from corvantis_config.json; sections marked "
              "unconfirmed are listed in Warnings.");
    for (int r = 37; r <= 40; ++r) {
        const std::string n = std::to_string(r);
        // Each note runs across A to G. Spreadsheet programs do not fit a row's height to merged
        // cells, so the height of 26 has to be stored or a wrapped second line would be cut off.
        EXPECT_EQ(xpath(s.xml, "count(" + q("mergeCell") + "[@ref='A" + n + ":G" + n + "'])"), "1");
        EXPECT_EQ(xpath(s.xml, "string(" + q("row") + "[@r='" + n + "']/@ht)"), "26");
        EXPECT_TRUE(s.at("A" + n).format.wrap);
        EXPECT_EQ(s.at("A" + n).format.valign, "top");
    }
    EXPECT_EQ(s.text("A42"), "Corvantis v2.0 dated 09-Oct-2026 - Quenlor");
    EXPECT_EQ(s.at("A42").format.size, 8);
    EXPECT_EQ(s.at("A42").format.colour, "808080");

    // The Summary is the opposite of the detail sheets here: grid lines hidden, nothing frozen and
    // no filter.
    EXPECT_EQ(xpath(s.xml, "string(" + q("sheetView") + "/@showGridLines)"), "0");
    EXPECT_EQ(xpath(s.xml, "count(" + q("pane") + ")"), "0");
    EXPECT_EQ(xpath(s.xml, "count(" + q("autoFilter") + ")"), "0");
    const std::pair<int, double> widths[] = {{1, 26}, {2, 46}, {3, 18}, {4, 20},
                                             {5, 18}, {6, 22}, {7, 22}};
    for (const auto& [col, w] : widths) {
        const std::string n = std::to_string(col);
        EXPECT_NEAR(std::stod(xpath(s.xml, "string(" + q("col") + "[@min<=" + n +
                                               " and @max>=" + n + "]/@width)")),
                    w + 0.7109375, 1e-9)
            << col;
    }
}

// The cached results the workbook carries equal the totals of the run.
void expect_cached_totals(const Workbook& book, const Result& r) {
    // The totals are computed afresh from the Result, not taken from the file, so this catches a
    // workbook that would show other figures than the run does.
    const ReportTotals t = report_totals(r);
    const XSheet s = book.sheet("Summary");
    // Late payment interest is compared in column E, not C, because t.lp is what remains after the
    // interest already paid; the other lines are compared in their gross column C or, for the net,
    // in E27.
    const std::pair<const char*, double> cells[] = {
        {"C19", t.sd}, {"C20", t.sd_int}, {"C21", t.sp},  {"C22", t.sp_int},
        {"C23", t.ld}, {"E24", t.lp},     {"C25", t.fee}, {"E27", t.net}};
    for (const auto& [ref, value] : cells) EXPECT_DOUBLE_EQ(s.number(ref), value) << ref;
    EXPECT_DOUBLE_EQ(s.number("E26"), t.sd + t.sd_int + t.sp + t.sp_int + t.lp + t.ld + t.fee);
}

TEST_F(FullReport, CachedResultsEqualTheRunTotals) {
    expect_cached_totals(book(), result());
    const XSheet s = book().sheet("Summary");
    // Interest paid 500 against 300 due on the first challan: the line never goes negative.
    EXPECT_DOUBLE_EQ(s.number("C24"), 750);
    EXPECT_DOUBLE_EQ(s.number("D24"), 500);
    // The line subtracts the totals of the sheet, 750 - 500 = 250, so an excess paid on one
    // challan offsets interest due on another.
    EXPECT_DOUBLE_EQ(s.number("E24"), 250);
}

TEST(EmptyReport, EveryListEmpty) {
    SKIP_WITHOUT_XML_TOOLS();
    const Result r = empty_result();
    const Saved saved(r);
    const Workbook& book = *saved.book;
    for (std::size_t i = 1; i < SHEETS.size(); ++i) {
        SCOPED_TRACE(SHEETS[i]);
        const XSheet s = book.sheet(SHEETS[i]);
        // An empty list gets one row with this text in place of a body. That row takes row 6 and
        // pushes the total to row 7, as a single data row would.
        EXPECT_EQ(s.text("A6"), "No defaults found for this category.");
        EXPECT_FALSE(s.at("A6").format.wrap);  // runs on to the right instead of being cut off
        EXPECT_TRUE(s.at("B6").format.border);
        EXPECT_EQ(xpath(s.xml, "count(" + q("autoFilter") + ")"), "0");
        EXPECT_EQ(xpath(s.xml, "string(" + q("pane") + "/@topLeftCell)"), "A6");
        EXPECT_EQ(s.text("A7"), SHEETS[i] == "Warnings" ? "Total: 0" : "Total");
    }
    // The range still covers the placeholder row, which keeps the formula valid. SUM ignores text
    // and empty cells, so the result is 0.
    EXPECT_EQ(book.sheet("Short Deduction").at("L7").formula, "SUM(L6:L6)");
    EXPECT_EQ(book.sheet("Short Deduction").at("L7").value, "0");
    EXPECT_EQ(book.sheet("Interest Late Payment").at("G7").formula, "SUM(G6:G6)");

    const XSheet s = book.sheet("Summary");
    // Every link ends in row 7, the total row of a sheet with only its placeholder.
    const std::pair<const char*, const char*> formulas[] = {
        {"C19", "'Short Deduction'!L7"},         {"C20", "'Short Deduction'!N7"},
        {"C21", "'Short Payment'!G7"},           {"C22", "'Short Payment'!H7"},
        {"C23", "'Interest Late Deduction'!J7"}, {"C24", "'Interest Late Payment'!F7"},
        {"D24", "'Interest Late Payment'!G7"}};
    for (const auto& [ref, formula] : formulas) EXPECT_EQ(s.at(ref).formula, formula) << ref;
    for (const char* ref : {"F19", "F21", "F23", "F24", "C25"}) EXPECT_EQ(s.number(ref), 0) << ref;
    EXPECT_TRUE(s.at("F25").present);
    // Without a late filing the cell is present but empty, with no "0 day(s)" text, and the fee
    // beside it is 0.
    EXPECT_EQ(s.at("F25").value, "");
    EXPECT_EQ(s.text("A34"), "PAN error rows: 0 (see PAN Error sheet)");
    for (const char* ref : {"B30", "B31", "B32", "B33"}) EXPECT_EQ(s.number(ref), 0) << ref;
    expect_cached_totals(book, r);
}

TEST(ReportTexts, UnstorableCharactersAndOverlongTextsStayVisible) {
    SKIP_WITHOUT_XML_TOOLS();
    Result r = empty_result();
    // More than the 32,767 characters a spreadsheet cell can hold.
    const std::string overlong(40000, 'x');
    const std::string latin = "Ren\xC3\xA9 \xFF bad byte";  // the 0xFF is no UTF-8
    // The literals are split because a hex escape takes every hex digit that follows: without the
    // break, the C after \x01 and the e after \x1F would become part of the escape.
    r.pan_err = {PanErrorRow{deductee(r, 1, 1,
                                      "AB\x01"
                                      "C",
                                      "Tab\there\x1F"
                                      "end",
                                      "_x0041_", 1, 0),
                             r.keep(latin)}};
    const std::string name25 = "Ren\xC3\xA9 Kumar Traders Pvt L";  // 25 characters, 26 bytes
    const std::string name26 = "Ravi Kumar Traders Pvt Ltd";       // 26 characters
    r.pan_err.push_back(PanErrorRow{deductee(r, 1, 2, "", name25, "", 0, 0), ""});
    r.pan_err.push_back(PanErrorRow{deductee(r, 1, 3, "", name26, "", 0, 0), ""});
    warn(r, Severity::High, "Amount", {}, {}, "", "", overlong, "Check");
    const Saved saved(r);
    const XSheet s = saved.book->sheet("PAN Error");
    // A control character that XML cannot store is shown by its visible symbol at 0x2400 plus its
    // code: 0x01 becomes U+2401 and 0x1F becomes U+241F. The tab is legal in XML and stays.
    EXPECT_EQ(s.text("C6"), "AB\u2401C");
    EXPECT_EQ(s.text("D6"), "Tab\there\u241Fend");
    // A literal escape sequence is protected so that it reads back as written.
    EXPECT_EQ(s.text("E6"), "_x005F_x0041_");
    // Only the invalid byte is replaced, by U+FFFD; the valid two-byte letter before it is
    // untouched.
    EXPECT_EQ(s.text("H6"), "Ren\u00E9 \uFFFD bad byte");
    EXPECT_EQ(s.text("D7"), name25);
    // The wrap limit counts characters, not bytes: this name has 26 bytes but 25 characters and
    // stays on one line, while the next has 26 characters and wraps.
    EXPECT_FALSE(s.at("D7").format.wrap);
    EXPECT_TRUE(s.at("D8").format.wrap);

    const XSheet w = saved.book->sheet("Warnings");
    const std::string issue = w.text("G6");
    EXPECT_LE(issue.size(), 32767u);  // ASCII: bytes are characters
    // The lower bound makes sure that the text is cut close to the limit and not far earlier.
    EXPECT_GT(issue.size(), 32700u);
    EXPECT_NE(issue.find(" [... "), std::string::npos);
    const std::size_t kept = issue.find(" [");
    // The position of the marker is also the number of characters kept, since only x comes before
    // it. If 32,720 were kept, 7,280 would be reported as missing; inserting the comma after the
    // first digit is right because the bounds above keep that count at four digits.
    EXPECT_EQ(issue.substr(kept), " [... " + std::to_string(40000 - kept).insert(1, ",") +
                                      " more characters not shown]");
    // Every part is well-formed XML.
    for (const std::string part : {"xl/worksheets/sheet3.xml", "xl/worksheets/sheet7.xml"}) {
        // Error output is merged into the result, so a failure prints what xmllint found. The "ok"
        // appears only when xmllint exits with 0, which makes the exact comparison below
        // sufficient.
        const std::string out = command_output("unzip -p " + shell_quote(saved.path.string()) +
                                               " " + part + " | xmllint --noout - 2>&1 && echo ok");
        EXPECT_EQ(out, "ok\n") << part;
    }
}

// Switches the process to German numbers (a decimal comma); false when no such locale exists.
bool german_numbers() {
    // Systems spell the name of the encoding differently, so both forms are tried. A failed call
    // leaves the locale alone; a successful one leaves it switched, and the caller has to set it
    // back.
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
           std::setlocale(LC_NUMERIC, "de_DE.utf8") != nullptr;
}

TEST(ReportNumbers, WrittenWithADecimalPointUnderACommaLocale) {
    if (!german_numbers()) GTEST_SKIP() << "no German locale installed";
    SKIP_WITHOUT_XML_TOOLS();
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const Result r = full_result();
    const Saved saved(r);
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);  // restored
    // Switched back before the checks, so that later tests in this process do not run with a
    // decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    // The stored text is compared, not a parsed number, so a decimal comma in the XML cannot slip
    // through.
    EXPECT_EQ(saved.book->sheet("Short Deduction").at("L9").value, "10300.07");
    EXPECT_EQ(saved.book->sheet("Short Deduction").at("G6").value, "100000.55");
}

// A report is written on the caller's thread alone: the process-wide locale stays as it is
// throughout, also with two reports written on two threads at once.
TEST(ReportNumbers, WrittenOnTwoThreadsWhileTheProcessKeepsItsLocale) {
    if (!german_numbers()) GTEST_SKIP() << "no German locale installed";
    SKIP_WITHOUT_XML_TOOLS();
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    TempDir dir;
    const std::array<std::filesystem::path, 2> paths{dir.path / "one.xlsx", dir.path / "two.xlsx"};
    // Each thread writes only its own element and the main thread reads them after joining, so no
    // lock is needed.
    std::array<std::string, 2> errors;
    // Counts the writers still at work. It is atomic because both threads lower it while the main
    // thread polls it.
    std::atomic<int> writing{2};
    std::vector<std::thread> writers;
    // The index is captured by value: the loop changes i while the threads are already running.
    for (std::size_t i = 0; i < paths.size(); ++i)
        writers.emplace_back([&, i] {
            // An exception that leaves a thread's function ends the whole process, so it is turned
            // into a message for the main thread to check.
            try {
                // Each thread builds its own Result, so the two writers share no input.
                write_excel(full_result(), paths[i]);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
            // Placed after the try block so that it also runs when the writing failed; otherwise
            // the loop below would never end.
            --writing;
        });
    // The main thread prints numbers all the while, and they keep their comma.
    int printed = 0;
    int with_point = 0;
    while (writing > 0) {
        char text[8];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        ++printed;
        // A writer that switched the locale of the process, even briefly, would make this print
        // "0.5".
        if (std::string_view(text) != "0,5") ++with_point;
    }
    for (std::thread& t : writers) t.join();
    // Read before the switch to "C" on the next line, which would otherwise hide a locale the
    // writers had left changed.
    const std::string after = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(after, before);
    EXPECT_EQ(with_point, 0) << "of " << printed
                             << " numbers printed while the reports were written";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Stops here with the writer's message, as there may be no readable file to open after a
        // failure.
        ASSERT_EQ(errors[i], "");
        const Workbook book(paths[i]);
        EXPECT_EQ(book.sheet("Short Deduction").at("L9").value, "10300.07") << i;
        EXPECT_EQ(book.sheet("Short Deduction").at("G6").value, "100000.55") << i;
    }
}

}  // namespace
}  // namespace corvantis::test

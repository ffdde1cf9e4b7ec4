// The report's notes state the interest rates the forecast applied, whatever the settings hold.
#include "report/interest_notes.hpp"

#include <gtest/gtest.h>

#include "forecast/money.hpp"
#include "report/workbook_reader.hpp"
#include "report/write_excel.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

// A rate may be a number or a text. Numbers lose trailing zeros (1.0 gives "1") and are written
// without an exponent, as 1e-7 and 1e6 show, while a text such as "1.5 %" comes back unchanged.
TEST(RateText, TheShortestDecimalOrTheTextAsWritten) {
    const std::pair<RateInForce, const char*> cases[] = {
        {1.0, "1"},          {1.5, "1.5"},     {0.75, "0.75"},
        {2.0, "2"},          {0.1, "0.1"},     {1.23456789, "1.23456789"},
        {1e-7, "0.0000001"}, {1e6, "1000000"}, {std::string("1.5 %"), "1.5 %"}};
    for (const auto& [rate, text] : cases) EXPECT_EQ(rate_text(rate), text) << text;
}

// The notes that state a rate: sheet, cell, and the text with the rates of `r`.
struct RateNote {
    const char* sheet;
    const char* cell;
    // Compared with the whole cell, so changing one word of a note in the report means changing it
    // here too.
    std::string text;
};

// The parameters are the rates for short deduction, short payment, late deduction and late
// payment, already as text. The late payment note comes before the late deduction one, so the last
// two are used in reverse order.
std::vector<RateNote> rate_notes(const std::string& sd, const std::string& sp,
                                 const std::string& ld, const std::string& lp) {
    return {{"Summary", "A37",
             "- Interest amounts are estimates: " + sd + "% (short deduction) / " + sp +
                 "% (short payment) per month or part, calendar-month basis, up to the 'Interest "
                 "estimated up to' date. CPC calculates up to its order date."},
            {"Short Deduction", "A3",
             "TDS required = amount x required rate, to the paisa (as CPC computes). Interest @ " +
                 sd + "% per month or part, estimated up to the date on the Summary."},
            {"Interest Late Payment", "A3",
             "Due date: 7th of next month (30 April for March); same day as deduction for "
             "Government book entry. " +
                 lp + "% per month or part from deduction date to deposit date, rounded per row."},
            {"Interest Late Deduction", "A3",
             ld + "% per month or part from date of payment/credit to date of deduction."}};
}

// Writes `r` to a workbook and compares each note's cell after reading it back. Callers check
// have_xml_tools() first: without the tools Workbook knows no sheet names and sheet() throws. The
// folder must outlive `book`, which reads the file again for each sheet.
void expect_notes(const Result& r, const std::vector<RateNote>& notes) {
    TempDir dir;
    write_excel(r, dir.path / "report.xlsx");
    const Workbook book(dir.path / "report.xlsx");
    for (const RateNote& n : notes) EXPECT_EQ(book.sheet(n.sheet).text(n.cell), n.text) << n.sheet;
}

TEST(ReportNotes, StateTheRatesTheFiguresUse) {
    if (!have_xml_tools()) GTEST_SKIP() << "unzip and xmllint are needed to read the workbook";
    const std::string example = read_file(source_dir() / "examples" / "Q1_2026-27_Form140.txt");

    // The built-in rates read as they always have.
    expect_notes(forecast_text(example), rate_notes("1", "1.5", "1", "1.5"));

    // Four different rates show a note that takes the wrong one. The built-in rates can't, since 1
    // and 1.5 each serve two kinds of interest.
    const Result edited = forecast_text(
        example, settings_with(R"({"interest_short_deduction_pm": 2, "interest_short_payment_pm":
            0.75, "interest_late_deduction_pm": 1.25, "interest_late_payment_pm": 3})"));
    expect_notes(edited, rate_notes("2", "0.75", "1.25", "3"));
    // The figures beside the notes use the same rates.
    ASSERT_FALSE(edited.sd.empty());
    // For example, 1000 short for 3 months at 2% is 60. The check that the list has rows comes
    // first because this loop would pass on an empty one.
    for (const ShortDeductionRow& x : edited.sd)
        EXPECT_EQ(x.interest, round_rupees(x.short_deduction * 2 / 100 * x.months));
    ASSERT_FALSE(edited.late_ded.empty());
    for (const LateDeductionRow& x : edited.late_ded)
        EXPECT_EQ(x.interest, round_rupees(x.row->tds * 1.25 / 100 * x.months));
}

TEST(ReportNotes, ARateNoRowNeedsIsStatedAsTheSettingsHoldIt) {
    if (!have_xml_tools()) GTEST_SKIP() << "unzip and xmllint are needed to read the workbook";
    // A deduction in full, deposited in time: no row needs an interest rate.
    const std::string text =
        statement({fh(), bh(), cd(1, 1, "1000.00", "05062026"),
                   dd(1, "ABCPE1234F", "Ravi Kumar", "1027", "10052026", "10000.00", "1000.00")});
    // Two settings hold no number: the text is stated as it is and the array as its JSON text,
    // "[1]". The two left out keep their built-in rates, 1 and 1.5.
    const Result r =
        forecast_text(text, settings_with(R"({"interest_short_payment_pm": "one and a half",
            "interest_late_deduction_pm": [1]})"));
    // Confirms the premise: with a row in one of these lists the test would no longer be about
    // rates that go unused.
    EXPECT_TRUE(r.sd.empty() && r.sp.empty() && r.late_ded.empty() && r.late_pay.empty());
    expect_notes(r, rate_notes("1", "one and a half", "[1]", "1.5"));
}

}  // namespace
}  // namespace corvantis::test

// Challan groups, short payment, allocation rows, challan warnings and interest on late payment.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "forecast/payment_due.hpp"
#include "forecast/text_format.hpp"
#include "statement/value_forms.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using namespace std::chrono;
using test::bh;
using test::cd;
using test::dd;
using test::fh;
using test::forecast_text;
using test::Line;
using test::settings_with;
using test::statement;

// Takes year, month, day, the reverse of the statement texts: 5 June 2026 is ymd(2026, 6, 5) here
// and "05062026" in a challan line.
constexpr Date ymd(int y, unsigned m, unsigned d) {
    return year{y} / month{m} / day{d};
}

// A deductee row under section 1009 deducted (and paid) on `ded_date`.
Line row(int no, const std::string& deposited, const std::string& ded_date = "15052026") {
    // The amount and the date are each passed twice, so changing one argument moves both fields.
    // An empty `ded_date` leaves the row with no date at all; a test that needs only the payment
    // date sets field 18 afterwards.
    return dd(no, "AAAPK1234L", "Ravi Kumar", "1009", ded_date, "100000", deposited, deposited,
              ded_date);
}

// A challan line followed by one row per deposit, all deducted on `ded_date`.
std::vector<Line> with_rows(Line challan, const std::vector<std::string>& deposits,
                            const std::string& ded_date = "15052026") {
    // The challan line is taken as it comes: its declared row count is the caller's to get right,
    // or wrong on purpose. Rows are numbered from 1, and an empty list of deposits gives a challan
    // alone.
    std::vector<Line> lines{std::move(challan)};
    for (std::size_t i = 0; i < deposits.size(); ++i)
        lines.push_back(row(static_cast<int>(i) + 1, deposits[i], ded_date));
    return lines;
}

// Used for the row count that a challan line declares, so that it agrees with the rows a test
// adds.
int count_of(const std::vector<std::string>& items) {
    return static_cast<int>(items.size());
}

// A statement of the given challan and deductee lines, with the batch's challan count right.
std::string stmt(const std::vector<Line>& body, const std::string& quarter = "Q1",
                 const std::string& deductor_type = "K") {
    // Counted from the lines themselves, so that a test can add or drop challans without a wrong
    // batch header adding a finding of its own. Deductee lines in the body are not counted.
    int challans = 0;
    for (const Line& l : body) challans += l.fields[1] == "CD";
    std::vector<Line> lines{fh(),
                            bh(std::to_string(challans), "140", quarter).set(31, deductor_type)};
    lines.insert(lines.end(), body.begin(), body.end());
    return statement(lines);
}

// The fixed calculation date keeps month counts from moving with the day the tests run: from 15
// May to 7 August is four months, May and August both counted. `extra` is one or more JSON members
// without a leading comma, and later tests use it to replace the interest rates.
Settings calc_settings(const std::string& extra = "") {
    return settings_with(R"({"interest_calc_date": "2026-08-07")" +
                         (extra.empty() ? "" : ", " + extra) + "}");
}

// A reference may hold a number, a text or neither. Turning all three into text lets a test
// compare a single challan "1", a shared group "1, 3" and an absent reference in the same way.
std::string ref_text(const WarningRef& ref) {
    if (const double* n = std::get_if<double>(&ref)) return fmt_whole(*n);
    if (const std::string* s = std::get_if<std::string>(&ref)) return *s;
    return "";
}

// The area alone is not enough: a wrong row count is reported under "File structure", so that
// warning is recognised by how its text begins.
bool from_challan_pass(const WarningRow& w) {
    return w.area == "Challan" || w.issue.starts_with("Challan record says");
}

// Keeps the order of the result, which the tests rely on when they compare whole lists or take the
// first entry.
std::vector<WarningRow> pass_warnings(const Result& r) {
    std::vector<WarningRow> out;
    for (const WarningRow& w : r.warnings)
        if (from_challan_pass(w)) out.push_back(w);
    return out;
}

// Without book entry the due date is the 7th of the next month, which for 28 December falls in the
// next year, and for March it is 30 April. With book entry it is the day of deduction itself, in
// March too.
TEST(PaymentDueDate, MonthRulesAndBookEntry) {
    struct Case {
        Date ded;
        bool book_entry;
        Date due;
    };
    const Case cases[] = {
        {ymd(2026, 5, 15), false, ymd(2026, 6, 7)},   {ymd(2026, 5, 31), false, ymd(2026, 6, 7)},
        {ymd(2027, 3, 1), false, ymd(2027, 4, 30)},   {ymd(2027, 3, 31), false, ymd(2027, 4, 30)},
        {ymd(2026, 12, 28), false, ymd(2027, 1, 7)},  {ymd(2027, 1, 31), false, ymd(2027, 2, 7)},
        {ymd(2026, 11, 30), false, ymd(2026, 12, 7)}, {ymd(2026, 5, 15), true, ymd(2026, 5, 15)},
        {ymd(2027, 3, 20), true, ymd(2027, 3, 20)},  // book entry goes before the March rule
        {ymd(2026, 12, 28), true, ymd(2026, 12, 28)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(payment_due_date(c.ded, c.book_entry), c.due)
            << fmt_date(c.ded) << " book entry " << c.book_entry;
    EXPECT_EQ(payment_due_date(ymd(2026, 5, 15)), ymd(2026, 6, 7));
}

// Rows use up the challan in order. With 1000 paid and rows of 600 and 600, the second finds 400
// left, so 200 is uncovered; at 1.5% a month for four months that is 12. The reason changes at one
// rupee: 0.99 short is paise, 1.00 is an excess. Two deposits of 500.004 make 1000.008, rounded to
// 1000.01; rounding each row first would hide the shortfall.
TEST(ShortPayment, BalanceReasonsAndTolerance) {
    struct Case {
        const char* what;
        std::string tax;
        std::vector<std::string> deposits;
        std::optional<double> short_payment;  // absent: no ShortPaymentRow
        double tagged;
        double interest;
        std::string_view reason;
    };
    const std::string_view excess =
        "Deductee TDS tagged to this challan exceeds the challan amount";
    const std::string_view paise = "Paise in deductee TDS not covered by whole-rupee challan";
    const Case cases[] = {
        {"second row uncovered for 4 months", "1000", {"600", "600"}, 200.0, 1200, 12, excess},
        {"paise over a whole-rupee challan", "1000", {"500.40", "500.40"}, 0.80, 1000.80, 0, paise},
        {"exactly one rupee short", "1000", {"500.50", "500.50"}, 1.00, 1001, 0, excess},
        {"just short of one rupee", "1000", {"500.50", "500.49"}, 0.99, 1000.99, 0, paise},
        {"fully covered", "1000", {"400", "600"}, std::nullopt, 0, 0, ""},
        {"less tagged than paid", "1000", {"400"}, std::nullopt, 0, 0, ""},
        {"difference within 0.004", "999.996", {"1000"}, std::nullopt, 0, 0, ""},
        {"difference rounds to one paisa", "999.994", {"1000"}, 0.01, 1000, 0, paise},
        {"tagged rounded once to paise", "1000", {"500.004", "500.004"}, 0.01, 1000.01, 0, paise},
        {"nothing paid", "0", {"300", "500"}, 800.0, 800, 48, excess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = forecast_text(
            stmt(with_rows(cd(1, count_of(c.deposits), c.tax), c.deposits)), calc_settings());
        // An absent value means that no row may be reported at all, which is stricter than a row
        // with a shortfall of zero. The loop moves on here because there is then no row to read.
        if (!c.short_payment) {
            EXPECT_TRUE(r.sp.empty());
            continue;
        }
        ASSERT_EQ(r.sp.size(), 1u);
        const ShortPaymentRow& sp = r.sp[0];
        EXPECT_EQ(sp.cd, 1);
        EXPECT_EQ(sp.bsr, "0510308");
        EXPECT_EQ(sp.serial, "12345");
        EXPECT_EQ(sp.challan_date, ymd(2026, 6, 5));
        // Amounts with paise come out of sums and differences of doubles, so they are compared
        // with a small tolerance. Interest is rounded to whole rupees and can be compared exactly.
        EXPECT_DOUBLE_EQ(sp.challan_tax, std::stod(c.tax));
        EXPECT_DOUBLE_EQ(sp.tds_tagged, c.tagged);
        EXPECT_DOUBLE_EQ(sp.short_payment, *c.short_payment);
        EXPECT_EQ(sp.interest, c.interest);
        EXPECT_EQ(sp.reason, c.reason);
        // The advice is the same for both reasons, so it is not part of the cases.
        EXPECT_EQ(sp.fix,
                  "Round deductee TDS to whole rupees / pay the difference / re-tag to another "
                  "challan");
    }
}

// Months run from the deduction date when there is one, even if the payment date is earlier: 100
// deducted in August and paid in May bears 1, not 4. A row with no date, or one dated after the
// calculation date, bears nothing.
TEST(ShortPayment, InterestStartsAtDeductionElsePaymentDateAndIsRoundedOncePerGroup) {
    struct Case {
        const char* what;
        std::vector<Line> rows;
        double interest;
    };
    // With 1% a month, 50 unpaid for one month is 0.50: once alone it rounds to 0 (half to
    // even); two such rows add up to 1.00 before rounding.
    const Case cases[] = {
        {"one half rupee rounds to even", {row(1, "50", "01082026")}, 0},
        {"halves summed before rounding", {row(1, "50", "01082026"), row(2, "50", "01082026")}, 1},
        {"one and a half rounds to 2", {row(1, "150", "01082026")}, 2},
        {"payment date when no deduction date",
         {row(1, "100", "").set(18, "15052026")},  // May to August: 4 months
         4},
        {"deduction date before payment date",
         {row(1, "100", "01082026").set(18, "15052026")},  // August alone: 1 month
         1},
        {"no dates at all", {row(1, "100", "")}, 0},
        {"calc date before the deduction", {row(1, "100", "01092026")}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A challan of zero leaves every row wholly uncovered, so the interest depends only on the
        // rows' amounts and dates.
        std::vector<Line> body{cd(1, static_cast<int>(c.rows.size()), "0")};
        body.insert(body.end(), c.rows.begin(), c.rows.end());
        // A rate of 1 in place of the usual 1.5 makes the halves exact, which the rounding cases
        // need.
        const Result r =
            forecast_text(stmt(body), calc_settings(R"("interest_short_payment_pm": 1)"));
        // The shortfall is reported even where its interest comes to 0.
        ASSERT_EQ(r.sp.size(), 1u);
        EXPECT_EQ(r.sp[0].interest, c.interest);
    }
}

// Challans 1 and 3 quote the same deposit, so its 1000 counts once against 600 + 600 and leaves
// 200 short. Adding the tax of both records would give 2000 and hide the shortfall.
TEST(SharedChallan, OneGroupDrawsOnTheFirstRecordsTax) {
    const Result r = forecast_text(stmt({
                                       cd(1, 1, "1000"),
                                       row(1, "600"),
                                       cd(2, 1, "500", "05062026", "0510308", "99999"),
                                       row(1, "500"),
                                       cd(3, 1, "1000"),
                                       row(1, "600"),
                                   }),
                                   calc_settings());
    // There is one allocation row for each record, but records of a group stand together at the
    // place of the group's first, so 3 comes before 2.
    ASSERT_EQ(r.challans.size(), 3u);
    EXPECT_EQ(r.challans[0].cd, 1);
    EXPECT_EQ(r.challans[1].cd, 3);
    EXPECT_EQ(r.challans[2].cd, 2);
    for (const ChallanAllocationRow& c : r.challans) {
        EXPECT_EQ(c.rows, 1);
        EXPECT_EQ(c.rows_declared, 1);
    }
    // An allocation row shows its own record's figures, 600 here, while the short payment row
    // below shows the group's 1200.
    EXPECT_EQ(r.challans[1].tax, 1000);
    EXPECT_EQ(r.challans[1].tds_tagged, 600);
    EXPECT_EQ(r.challans[2].tax, 500);
    EXPECT_EQ(r.challans[2].serial, "99999");

    // A group gives one short payment row, under the number of its first record. Challan 2 covers
    // its 500 exactly and adds none.
    ASSERT_EQ(r.sp.size(), 1u);
    EXPECT_EQ(r.sp[0].cd, 1);
    EXPECT_EQ(r.sp[0].challan_tax, 1000);
    EXPECT_EQ(r.sp[0].tds_tagged, 1200);
    EXPECT_EQ(r.sp[0].short_payment, 200);

    const auto w = pass_warnings(r);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].severity, Severity::High);
    // A warning about the whole group names all its records in one text, where a warning about one
    // record carries a single number.
    EXPECT_EQ(ref_text(w[0].cd), "1, 3");
    EXPECT_EQ(ref_text(w[0].dd), "");
    EXPECT_EQ(w[0].issue,
              "Challan BSR 0510308 / serial 12345 / 05062026 is quoted in 2 challan records; its "
              "Rs 1,000.00 is shared by all of them");
    EXPECT_EQ(w[0].action, "Tag each challan only once");
}

// Challan 3 differs from challan 2 only in its date text, "5062026", which is also why it is the
// only one reported as invalid.
TEST(SharedChallan, KeyTextsCompareExactly) {
    // The same deposit written with and without leading zeros is two groups.
    const Result r = forecast_text(stmt({
                                       cd(1, 1, "1000", "05062026", "0510308", "00123"),
                                       row(1, "600"),
                                       cd(2, 1, "1000", "05062026", "0510308", "123"),
                                       row(1, "600"),
                                       cd(3, 1, "1000", "5062026", "0510308", "123"),
                                       row(1, "600"),
                                   }),
                                   calc_settings());
    ASSERT_EQ(r.challans.size(), 3u);
    // Each record covers its own 600. Had any two been joined, 1200 would stand against 1000 and a
    // short payment would appear here.
    EXPECT_TRUE(r.sp.empty());
    const auto w = pass_warnings(r);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].issue, "Invalid challan date '5062026'");
    EXPECT_EQ(ref_text(w[0].cd), "3");
}

TEST(ChallanWarnings, GroupOrderAfterEveryEarlierWarning) {
    // Challan 1 and 3 share a deposit dated before the quarter; both records miscount their
    // rows and misstate their allocation.
    const Result r = forecast_text(stmt({
                                       cd(1, 2, "1000", "28032026").set(20, "700"),
                                       row(1, "600"),
                                       cd(2, 1, "1000", "05062026", "0510308", "777"),
                                       row(1, "500"),
                                       cd(3, 3, "1000", "28032026").set(20, "300"),
                                       row(1, "100"),
                                       row(2, "100"),
                                   }),
                                   calc_settings());
    // Starts at the end of the list, so if no challan warning is found the count below comes to 0
    // and the test stops before reading past the end.
    std::size_t first = r.warnings.size();
    for (std::size_t i = 0; i < r.warnings.size(); ++i)
        if (from_challan_pass(r.warnings[i])) {
            first = i;
            break;
        }
    struct Expected {
        Severity severity;
        std::string_view area;
        std::string cd;
        std::string issue;
    };
    // The order is fixed: first the warning that the deposit is shared, then for each record its
    // row count and its declared allocation, then the old challan for the group as a whole. The
    // 800.00 at risk is 600 + 100 + 100 over both records. Challan 2 has nothing to report.
    const Expected expected[] = {
        {Severity::High, "Challan", "1, 3",
         "Challan BSR 0510308 / serial 12345 / 28032026 is quoted in 2 challan records; its Rs "
         "1,000.00 is shared by all of them"},
        {Severity::High, "File structure", "1", "Challan record says 2 deductees, file has 1"},
        {Severity::Medium, "Challan", "1",
         "Challan record declares TDS allocated Rs 700.00, deductee rows total Rs 600.00"},
        {Severity::High, "File structure", "3", "Challan record says 3 deductees, file has 2"},
        {Severity::Medium, "Challan", "3",
         "Challan record declares TDS allocated Rs 300.00, deductee rows total Rs 200.00"},
        {Severity::High, "Challan", "1",
         "Challan dated 28-Mar-2026 is earlier than the deductions / quarter it pays for. If it "
         "was used in an earlier statement its balance may be exhausted (Rs 800.00 at risk)"},
    };
    // The match runs to the very end of the list, so any further warning after these, or one
    // slipped in between, fails the test.
    ASSERT_EQ(r.warnings.size() - first, std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const WarningRow& w = r.warnings[first + i];
        SCOPED_TRACE(w.issue);
        EXPECT_EQ(w.severity, expected[i].severity);
        EXPECT_EQ(w.area, expected[i].area);
        EXPECT_EQ(ref_text(w.cd), expected[i].cd);
        EXPECT_EQ(w.issue, expected[i].issue);
        EXPECT_EQ(ref_text(w.dd), "");
        EXPECT_EQ(w.pan, "");
        EXPECT_EQ(w.name, "");
    }
    EXPECT_EQ(r.warnings[first + 1].action, "Regenerate the file");
    EXPECT_EQ(r.warnings[first + 2].action, "Re-check challan allocation");
    EXPECT_EQ(r.warnings[first + 5].action, "Check challan balance on TRACES before filing");
}

// A declared allocation is compared only when it is not zero, and a difference up to 0.004 is let
// pass: 1000.003 against 1000 is quiet, while 999.994 is 0.006 off and is reported, shown as
// 999.99.
TEST(ChallanWarnings, CountsAndDeclaredAllocation) {
    struct Case {
        const char* what;
        int count;
        std::string declared;
        std::vector<std::string> deposits;
        std::vector<std::string> issues;
    };
    const Case cases[] = {
        {"three declared, two present",
         3,
         "",
         {"100", "100"},
         {"Challan record says 3 deductees, file has 2"}},
        {"declared allocation zero is never compared", 1, "0", {"999.50"}, {}},
        {"declared allocation above the rows",
         1,
         "1000.00",
         {"999.50"},
         {"Challan record declares TDS allocated Rs 1,000.00, deductee rows total Rs 999.50"}},
        {"declared allocation within 0.004", 1, "1000.003", {"1000"}, {}},
        {"declared allocation past 0.004",
         1,
         "999.994",
         {"1000"},
         {"Challan record declares TDS allocated Rs 999.99, deductee rows total Rs 1,000.00"}},
        {"no rows declared or present", 0, "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = forecast_text(
            stmt(with_rows(cd(1, c.count, "1000").set(20, c.declared), c.deposits, "01062026")),
            calc_settings());
        std::vector<std::string> issues;
        for (const WarningRow& w : pass_warnings(r)) issues.push_back(w.issue);
        // Whole lists are compared, so a case with no issues also shows that no other challan
        // warning arises.
        EXPECT_EQ(issues, c.issues);
        ASSERT_EQ(r.challans.size(), 1u);
        // `rows` is what the file holds and `rows_declared` what the record claims; in the first
        // case they are 2 and 3.
        EXPECT_EQ(r.challans[0].rows, static_cast<double>(c.deposits.size()));
        EXPECT_EQ(r.challans[0].rows_declared, c.count);
    }
}

// A challan with no deductee rows still gets its allocation row, with the record's own number 4
// though it is the first in the file. Nothing tagged means nothing short, nothing late and no
// warning.
TEST(ChallanAllocation, RecordWithoutRows) {
    const Result r =
        forecast_text(stmt({cd(4, 0, "1000").set(8, "25.00").set(11, "1025.00")}), calc_settings());
    ASSERT_EQ(r.challans.size(), 1u);
    const ChallanAllocationRow& c = r.challans[0];
    EXPECT_EQ(c.cd, 4);
    EXPECT_EQ(c.bsr, "0510308");
    EXPECT_EQ(c.serial, "12345");
    EXPECT_EQ(c.challan_date, ymd(2026, 6, 5));
    EXPECT_EQ(c.tax, 1000);
    EXPECT_EQ(c.interest, 25);
    EXPECT_EQ(c.total, 1025);
    EXPECT_EQ(c.tds_tagged, 0);
    EXPECT_EQ(c.rows, 0);
    EXPECT_EQ(c.rows_declared, 0);
    EXPECT_TRUE(r.sp.empty());
    EXPECT_TRUE(r.late_pay.empty());
    EXPECT_TRUE(pass_warnings(r).empty());
}

// Either of two tests is enough: the challan is dated before the quarter begins, or before the
// earliest deduction. So 28 March is old for Q1 even when the deduction was on 20 March, while 10
// April is not old if one of the deductions was on 5 April. With a quarter that is not known, only
// the deductions can decide.
TEST(ChallanWarnings, OldChallan) {
    struct Case {
        const char* what;
        std::string quarter;
        std::string challan_date;
        std::vector<std::string> ded_dates;
        bool warned;
    };
    const Case cases[] = {
        {"before the quarter", "Q1", "28032026", {"15052026"}, true},
        {"before the quarter, after the deduction", "Q1", "28032026", {"20032026"}, true},
        {"before the quarter, no deduction dates", "Q1", "28032026", {""}, true},
        {"before every deduction", "Q1", "10042026", {"15042026", "20042026"}, true},
        {"after the earliest deduction", "Q1", "10042026", {"05042026", "20042026"}, false},
        {"on the earliest deduction", "Q1", "05042026", {"05042026"}, false},
        {"no quarter, no deduction dates", "X", "28032026", {""}, false},
        {"no quarter, before the deductions", "X", "28032026", {"15052026"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 2000 covers the one or two rows of 600 in every case, so the amount at risk can be told
        // apart from the challan's own amount.
        std::vector<Line> body{cd(1, count_of(c.ded_dates), "2000", c.challan_date)};
        for (std::size_t i = 0; i < c.ded_dates.size(); ++i)
            body.push_back(row(static_cast<int>(i) + 1, "600", c.ded_dates[i]));
        const Result r = forecast_text(stmt(body, c.quarter), calc_settings());
        const auto w = pass_warnings(r);
        if (!c.warned) {
            EXPECT_TRUE(w.empty());
            continue;
        }
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0].severity, Severity::High);
        EXPECT_EQ(ref_text(w[0].cd), "1");
        // What is at risk is the tax tagged to the challan: two rows give Rs 1,200.00, not the
        // 2,000.00 paid.
        EXPECT_NE(w[0].issue.find("Rs " + fmt_amount(600.0 * c.ded_dates.size()) + " at risk"),
                  std::string::npos)
            << w[0].issue;
    }
}

// A day that does not exist, an empty text and a date with dashes are all reported with the text
// as given. The amounts still count, so 1200 against 1000 is short by 200.
TEST(ChallanWarnings, UnreadableChallanDate) {
    for (const std::string raw : {"31022026", "", "05-06-2026"}) {
        SCOPED_TRACE(raw);
        const Result r =
            forecast_text(stmt({cd(1, 1, "1000", raw).set(8, "10"), row(1, "1200", "15042026")}),
                          calc_settings());
        const auto w = pass_warnings(r);
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0].severity, Severity::High);
        EXPECT_EQ(ref_text(w[0].cd), "1");
        EXPECT_EQ(w[0].issue, "Invalid challan date '" + raw + "'");
        EXPECT_EQ(w[0].action, "Correct the challan date");
        ASSERT_EQ(r.challans.size(), 1u);
        EXPECT_FALSE(r.challans[0].challan_date);
        ASSERT_EQ(r.sp.size(), 1u);
        EXPECT_FALSE(r.sp[0].challan_date);
        EXPECT_EQ(r.sp[0].short_payment, 200);
        // Without a deposit date lateness cannot be worked out, so there is no row here, although
        // the deduction was in April. The single warning above also shows that the check for an
        // old challan stays quiet.
        EXPECT_TRUE(r.late_pay.empty());
    }
}

// Interest is 1.5% for each calendar month from the month of deduction to that of deposit, both
// counted: 15 May to 10 June is two months, 30 on 1000, and 20 March to 1 May is three, 45. It
// runs to the deposit date, so challans of 2027 bear interest though the calculation date is in
// 2026. Rounding is per row: two rows of 4.50 give 4 + 4 = 8, not 9.
TEST(LatePayment, DueDatesMonthsAndRounding) {
    struct Case {
        const char* what;
        std::string ded_date;
        std::string challan_date;
        std::vector<std::string> deposits;
        std::string deductor_type;
        std::string mode;
        double interest_due;  // 0: no LatePaymentRow
    };
    const Case cases[] = {
        {"three days late, May and June", "15052026", "10062026", {"1000"}, "K", "C", 30},
        {"on the 7th", "15052026", "07062026", {"1000"}, "K", "C", 0},
        {"March deduction on 30 April", "20032027", "30042027", {"1000"}, "K", "C", 0},
        {"March deduction on 1 May", "20032027", "01052027", {"1000"}, "K", "C", 45},
        {"December deduction on 8 January", "28122026", "08012027", {"1000"}, "K", "C", 30},
        {"December deduction on 7 January", "28122026", "07012027", {"1000"}, "K", "C", 0},
        {"Government book entry next day", "15052026", "16052026", {"1000"}, "A", "B", 15},
        {"Government book entry same day", "15052026", "15052026", {"1000"}, "A", "B", 0},
        {"Government book entry in March", "20032027", "21032027", {"1000"}, "A", "B", 15},
        {"Government, mode type lower case", "15052026", "16052026", {"1000"}, "s", "t", 15},
        {"Government, not book entry", "15052026", "16052026", {"1000"}, "A", "C", 0},
        {"book entry mode, not Government", "15052026", "16052026", {"1000"}, "K", "B", 0},
        {"not Government, after the 7th", "15052026", "08062026", {"1000"}, "K", "B", 30},
        {"4.5 rounds to 4", "15052026", "01072026", {"100"}, "K", "C", 4},
        {"1.5 rounds to 2", "15052026", "16052026", {"100"}, "A", "B", 2},
        {"rounded per row, not per group", "15052026", "01072026", {"100", "100"}, "K", "C", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 10000 is far above the deposits, so the cases differ only in dates, mode and type of
        // deductor.
        const Line challan = cd(1, count_of(c.deposits), "10000", c.challan_date).set(12, c.mode);
        const Result r =
            forecast_text(stmt(with_rows(challan, c.deposits, c.ded_date), "Q1", c.deductor_type),
                          calc_settings());
        if (c.interest_due == 0) {
            EXPECT_TRUE(r.late_pay.empty());
            continue;
        }
        ASSERT_EQ(r.late_pay.size(), 1u);
        const LatePaymentRow& lp = r.late_pay[0];
        EXPECT_EQ(lp.cd, 1);
        EXPECT_EQ(lp.bsr, "0510308");
        EXPECT_EQ(lp.serial, "12345");
        EXPECT_EQ(lp.deposit_date, d8(c.challan_date));
        EXPECT_EQ(lp.interest_due, c.interest_due);
        // These challans carry no interest paid, so the whole amount due is also the amount short.
        EXPECT_EQ(lp.interest_paid, 0);
        EXPECT_EQ(lp.interest_short, c.interest_due);
    }
}

// Interest paid is added up over all records of the group, even one without deductee rows such as
// challan 2: 10 + 15.50 leaves 4.50 of the 30. Paying 50 leaves 0, not a negative amount.
TEST(LatePayment, InterestPaidOverTheGroupsRecords) {
    struct Case {
        const char* what;
        std::string paid_first, paid_second;
        double paid, short_;
    };
    const Case cases[] = {
        {"paid in both records", "10", "15.50", 25.5, 4.5},
        {"paid above the interest due", "50", "0", 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Deducted in May, deposited 10 June: 30 on the 1000 of challan 1. Challan 2 quotes the
        // same deposit and pays part of the interest.
        const Result r =
            forecast_text(stmt({cd(1, 1, "5000", "10062026").set(8, c.paid_first), row(1, "1000"),
                                cd(2, 0, "5000", "10062026").set(8, c.paid_second)}),
                          calc_settings());
        ASSERT_EQ(r.late_pay.size(), 1u);
        const LatePaymentRow& lp = r.late_pay[0];
        EXPECT_EQ(lp.deposit_date, ymd(2026, 6, 10));
        EXPECT_EQ(lp.tds_tagged, 1000);
        EXPECT_EQ(lp.interest_due, 30);
        EXPECT_DOUBLE_EQ(lp.interest_paid, c.paid);
        EXPECT_DOUBLE_EQ(lp.interest_short, c.short_);
    }
}

// For this Government deductor, book entry makes a deduction of 15 May due that same day, so a
// deposit on 16 May is one month late and bears 15. Otherwise it is due on 7 June and nothing is
// owed. The second record has the opposite mode each time, so taking its mode instead would swap
// the two results.
TEST(LatePayment, OnlyTheFirstRecordsModeCountsInASharedGroup) {
    for (const auto& [first_mode, other_mode, due] :
         {std::tuple{"B", "C", 15.0}, std::tuple{"C", "B", 0.0}}) {
        SCOPED_TRACE(first_mode);
        const Result r =
            forecast_text(stmt({cd(1, 1, "5000", "16052026").set(12, first_mode), row(1, "1000"),
                                cd(2, 1, "5000", "16052026").set(12, other_mode), row(1, "0")},
                               "Q1", "A"),
                          calc_settings());
        // When nothing is due there is no row, and that is read as 0.
        EXPECT_EQ(r.late_pay.empty() ? 0.0 : r.late_pay[0].interest_due, due);
    }
}

// The rates are texts that are not numbers. Loading such settings must succeed, since it happens
// outside the checks below; the error comes only when a rate is used.
TEST(ChallanPass, InterestRatesFailOnlyWhenNeeded) {
    const Settings bad =
        calc_settings(R"("interest_late_payment_pm": "x", "interest_short_payment_pm": "y")");
    // Covered and deposited in time: neither rate is needed.
    EXPECT_NO_THROW(
        forecast_text(stmt({cd(1, 1, "1000", "05062026"), row(1, "1000", "15052026")}), bad));
    // Due on 7 June but deposited on 10 June, and fully covered, so only the late payment rate is
    // needed.
    EXPECT_THROW(
        forecast_text(stmt({cd(1, 1, "1000", "10062026"), row(1, "1000", "15052026")}), bad),
        Error);
    // Deposited in time but 500 short, so only the short payment rate is needed.
    EXPECT_THROW(
        forecast_text(stmt({cd(1, 1, "500", "05062026"), row(1, "1000", "15052026")}), bad), Error);
}

}  // namespace
}  // namespace corvantis

// Required rate and short deduction of deductee rows, driven end to end through small statements.
// File date 20-Jul-2026: interest runs to 27-Jul-2026, so a May payment carries 3 months.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "forecast/text_format.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::bh;
using test::cd;
using test::dd;
using test::fh;
using test::Line;

// The fourth letter of a PAN gives the holder's category: P here is a person, C in COMPANY a
// company. The Section / PAN tests turn on that letter, so changing it changes which warnings are
// expected.
constexpr const char* INDIVIDUAL = "ABCPE1234F";
constexpr const char* COMPANY = "ABCCE1234F";
// Stands in the PAN column when the deductee gave none. The cases below expect it to lead to the
// PAN error category, the same as a malformed PAN does.
constexpr const char* NO_PAN = "PANNOTAVBL";

// DD positions the builder leaves empty.
constexpr std::size_t RATE = 27, RATE_FLAG = 29, REMARK = 31, CERT = 32, FOREIGN_DETAIL = 37;

// Builds one deductee line from the five fields the cases vary. Anything else, such as a rate,
// remark, certificate number or deduction date, is written afterwards with set() on the returned
// line, by position.
Line row(const std::string& pan, const std::string& sec, const std::string& amount,
         const std::string& tds, const std::string& pay_date = "15052026") {
    // Counts across every test in the binary, so the number depends on which rows were built
    // earlier. No expectation may rest on it; statement_of writes position 3 again for each row it
    // places.
    static int serial = 0;
    return dd(++serial, pan, "Deductee " + pan, sec, pay_date, amount, tds);
}

// One challan per group of rows, numbered from 1; rows numbered in file order.
std::string statement_of(const std::vector<std::vector<Line>>& challans,
                         const std::string& form = "140") {
    // The header needs the number of challans before any is written, so it is taken from the size
    // of the outer vector. The form number goes in here too, and decides between the resident and
    // the Form 144 rules.
    std::vector<Line> lines{fh(), bh(std::to_string(challans.size()), form)};
    // row_no is not reset between challans. With three rows in the first challan, the first row of
    // the second is number 4, which is what the annual threshold test looks for.
    int challan_no = 0, row_no = 0;
    for (const auto& rows : challans) {
        lines.push_back(cd(++challan_no, static_cast<int>(rows.size()), "0"));
        // Takes each row by value because set() changes the line in place and the caller's rows
        // are const.
        for (Line r : rows) lines.push_back(r.set(3, std::to_string(++row_no)));
    }
    return test::statement(lines);
}

// An empty patch means the helper's default settings. A non-empty one is JSON laid over the
// built-in settings: sections not named keep their values, but a named section's entry is replaced
// whole. Patching 1027 with only a rate therefore loses its description and threshold, as the case
// expecting "Act rate 10% ()" shows.
Result forecast(const std::string& text, const std::string& patch = "") {
    return patch.empty() ? test::forecast_text(text)
                         : test::forecast_text(text, test::settings_with(patch));
}

// Keeps the order of result.warnings, so tests can index what is left as if no other area had
// warned. Unrelated warnings from these minimal statements then do not disturb the counts.
std::vector<WarningRow> warnings_in(const Result& result, std::string_view area) {
    std::vector<WarningRow> out;
    for (const WarningRow& w : result.warnings)
        if (w.area == area) out.push_back(w);
    return out;
}

// The expected figures of one short row, filled by position in the case tables, so reordering the
// fields would silently shift numbers between them. Rates are percentages and the money fields are
// rupees.
struct Expected {
    double required_rate;
    double tds_required;
    double short_deduction;
    // Calendar months touched, counting both the month of the base date and that of the interest
    // date. From 15 May to 27 July that is May, June and July: 3.
    int months;
    // Whole rupees: shortfall times the monthly rate times months, rounded at the end. At 1% a
    // month, 234.50 short for 3 months is 7.035, so 7; 0.50 short gives 0.015, so 0.
    double interest;
    std::string category;
    std::string basis;
    std::string fix;
};

// One row of a case table. The form and settings come last with defaults, so most cases leave them
// out; a case that patches the settings must spell out the form as well.
struct RowCase {
    std::string label;
    Line row;
    std::optional<Expected> expected;  // none: the row gets no ShortDeductionRow
    std::string form = "140";
    std::string settings = "";
};

// Compares every field with EXPECT, so one run shows all the mismatches of a row. EXPECT_DOUBLE_EQ
// allows only a few units in the last place, so figures must already be rounded to the paisa or
// the stated decimals to match.
void expect_row(const ShortDeductionRow& sd, const Expected& e, const std::string& label) {
    SCOPED_TRACE(label);
    EXPECT_DOUBLE_EQ(sd.required_rate, e.required_rate);
    EXPECT_DOUBLE_EQ(sd.tds_required, e.tds_required);
    EXPECT_DOUBLE_EQ(sd.short_deduction, e.short_deduction);
    EXPECT_EQ(sd.months, e.months);
    EXPECT_DOUBLE_EQ(sd.interest, e.interest);
    EXPECT_EQ(sd.category, e.category);
    EXPECT_EQ(sd.basis, e.basis);
    EXPECT_EQ(sd.fix, e.fix);
}

// Gives each case a statement of its own with a single row. The PAN and section total is then just
// that row's amount and nothing is carried from one case to the next; rules that span rows need a
// test that builds its own statement.
void run_cases(const std::vector<RowCase>& cases) {
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Result result = forecast(statement_of({{c.row}}, c.form), c.settings);
        // An empty optional is a real expectation, not a skipped check: the row must be left out
        // of the short deductions altogether.
        if (!c.expected) {
            EXPECT_TRUE(result.sd.empty());
            continue;
        }
        // Guards the index on the next line. A failed ASSERT returns from run_cases, so the
        // remaining cases of that table do not run, while the calling test carries on after the
        // call.
        ASSERT_EQ(result.sd.size(), 1u);
        expect_row(result.sd[0], *c.expected, c.label);
    }
}

// Suggested fixes and a basis text shared by many cases. ROUND_UP goes with rows whose rate is
// right but whose amount is short, and with a row short within its certificate's limit; FULL_ACT
// goes with rows deducted below the Act rate.
const std::string ROUND_UP = "Round TDS up to the next rupee";
const std::string FULL_ACT = "Deduct at the full Act rate, or quote a 395(1) certificate";
// Made from the section's rate and its description in the settings, so a change to the built-in
// wording of 1027 shows up in each case that uses it.
const std::string ACT_1027 = "Act rate 10% (Fees - professional / technical)";

// Pins how the category is chosen. When the rate in the file agrees with the required one, the
// size of the shortfall decides: up to and including 1.00 is rounding, 1.01 is a computation
// difference. When it does not agree, a row with no TDS counts as not deducted and one with some
// TDS as a lower rate.
TEST(ResidentRate, ActRateAndCategories) {
    // Take 12345 at 10%, which needs 1234.50. TDS of 1234 is 0.50 short, though 1234 / 12345 is
    // really 9.996%, so a blank rate must still be read as 10% in effect. TDS of 1000 works out to
    // 8.1%, a genuinely lower rate, and leaves 234.50 short. Exact or excess TDS gives no row.
    run_cases({
        {"paise short, rate in file blank", row(INDIVIDUAL, "1027", "12345", "1234"),
         Expected{10, 1234.50, 0.50, 3, 0, "Rounding (paise)", ACT_1027, ROUND_UP}},
        {"paise short, rate in file 10", row(INDIVIDUAL, "1027", "12345", "1234").set(RATE, "10"),
         Expected{10, 1234.50, 0.50, 3, 0, "Rounding (paise)", ACT_1027, ROUND_UP}},
        {"short exactly 1.00", row(INDIVIDUAL, "1027", "100000", "9999"),
         Expected{10, 10000, 1.00, 3, 0, "Rounding (paise)", ACT_1027, ROUND_UP}},
        {"short 1.01", row(INDIVIDUAL, "1027", "100000", "9998.99"),
         Expected{10, 10000, 1.01, 3, 0, "Computation difference", ACT_1027, ROUND_UP}},
        {"one paisa short is listed", row(INDIVIDUAL, "1027", "12345", "1234.49"),
         Expected{10, 1234.50, 0.01, 3, 0, "Rounding (paise)", ACT_1027, ROUND_UP}},
        {"exact TDS", row(INDIVIDUAL, "1027", "12345", "1234.50"), std::nullopt},
        {"over-deduction", row(INDIVIDUAL, "1027", "12345", "1300"), std::nullopt},
        {"lower rate", row(INDIVIDUAL, "1027", "12345", "1000").set(RATE, "8.1"),
         Expected{10, 1234.50, 234.50, 3, 7, "Lower rate than required", ACT_1027, FULL_ACT}},
        // The rate comparison comes before the zero-TDS category.
        {"zero TDS at a stated 10%", row(INDIVIDUAL, "1027", "60000", "0").set(RATE, "10"),
         Expected{10, 6000, 6000, 3, 180, "Computation difference",
                  "No TDS but total paid to this PAN under 1027 in this file (Rs 60,000.00) "
                  "exceeds threshold Rs 50,000",
                  "Deduct TDS - threshold crossed"}},
        {"zero threshold assesses every zero-TDS row", row(INDIVIDUAL, "1021", "1000", "0"),
         Expected{10, 100, 100, 3, 3, "Not deducted - threshold crossed",
                  "No TDS but total paid to this PAN under 1021 in this file (Rs 1,000.00) "
                  "exceeds threshold Rs 0",
                  "Deduct TDS - threshold crossed"}},
        {"section without desc", row(INDIVIDUAL, "1027", "12345", "1000"),
         Expected{10, 1234.50, 234.50, 3, 7, "Lower rate than required", "Act rate 10% ()",
                  FULL_ACT},
         "140", R"({"sections": {"1027": {"rate": 10}}})"},
        {"form 138 follows the resident path",
         row(INDIVIDUAL, "1027", "60000", "0").set(REMARK, "B"), std::nullopt, "138"},
    });
}

// A PAN error is settled before certificates, remarks and thresholds are looked at. The malformed
// PAN carries a certificate and an amount of 10,000, under the 50,000 threshold, yet still owes
// 20%, that is 2,000. The last case raises the Act rate to 25% to show that the higher of the two
// wins: 2,500 less 1,000 leaves 1,500.
TEST(ResidentRate, PanErrorTakesTheHigherRate) {
    run_cases({
        {"PAN not available", row(NO_PAN, "1027", "10000", "1000"),
         Expected{20, 2000, 1000, 3, 30, "PAN error - higher rate",
                  "PAN error: higher of 20% or Act rate 10%",
                  "Obtain a valid PAN, or deduct at the higher rate"}},
        {"malformed PAN under a certificate and below the threshold",
         row("ABCDE1234F", "1027", "10000", "0").set(REMARK, "A").set(CERT, "LDC1"),
         Expected{20, 2000, 2000, 3, 60, "PAN error - higher rate",
                  "PAN error: higher of 20% or Act rate 10%",
                  "Obtain a valid PAN, or deduct at the higher rate"}},
        {"Act rate above the higher rate", row(NO_PAN, "1027", "10000", "1000"),
         Expected{25, 2500, 1500, 3, 45, "PAN error - higher rate",
                  "PAN error: higher of 20% or Act rate 25%",
                  "Obtain a valid PAN, or deduct at the higher rate"},
         "140", R"({"sections": {"1027": {"rate": 25.0}}})"},
    });
}

// Separates two kinds of threshold. A per-transaction one, as on 1009, drops a row at or under the
// limit whether or not TDS was deducted. An annual one, as on 1027, excuses only rows with no TDS;
// once something was deducted, even 1,000 rupees is assessed at the full rate. Both count as
// crossed only when strictly exceeded.
TEST(ResidentRate, ThresholdsAtTheirLimits) {
    const std::string lower = "Lower rate than required";
    const std::string act_1009 = "Act rate 10% (Rent - land / building)";
    // For 50,000.01 the exact tax is 5,000.001, rounded to 5,000.00 before the comparison, so TDS
    // of 5,000 is enough. In the annual case 50 short for 3 months is 1.5 in interest and rounds
    // to 2.
    run_cases({
        {"per_txn at the threshold, no TDS", row(INDIVIDUAL, "1009", "50000", "0"), std::nullopt},
        {"per_txn at the threshold, TDS at a lower rate", row(INDIVIDUAL, "1009", "50000", "1000"),
         std::nullopt},
        {"per_txn just above, full TDS", row(INDIVIDUAL, "1009", "50000.01", "5000"), std::nullopt},
        {"per_txn just above, lower TDS", row(INDIVIDUAL, "1009", "50000.01", "4000"),
         Expected{10, 5000, 1000, 3, 30, lower, act_1009, FULL_ACT}},
        {"annual below the threshold with TDS is assessed", row(INDIVIDUAL, "1027", "1000", "50"),
         Expected{10, 100, 50, 3, 2, lower, ACT_1027, FULL_ACT}},
        {"remark Z excuses a zero-TDS row", row(INDIVIDUAL, "1027", "60000", "0").set(REMARK, "Z"),
         std::nullopt},
        {"remark does not excuse a row with TDS",
         row(INDIVIDUAL, "1027", "60000", "5000").set(REMARK, "B"),
         Expected{10, 6000, 1000, 3, 30, lower, ACT_1027, FULL_ACT}},
        {"remark Y never excuses, even when listed",
         row(INDIVIDUAL, "1027", "60000", "0").set(REMARK, "Y"),
         Expected{10, 6000, 6000, 3, 180, "Not deducted - threshold crossed",
                  "No TDS but total paid to this PAN under 1027 in this file (Rs 60,000.00) "
                  "exceeds threshold Rs 50,000",
                  "Deduct TDS - threshold crossed"},
         "140", R"({"no_deduction_remarks_26q": ["Y"]})"},
        {"remark upper-cased by the reader", row(INDIVIDUAL, "1027", "60000", "0").set(REMARK, "b"),
         std::nullopt},
        {"a text threshold of \"\" means none", row(INDIVIDUAL, "1027", "1000", "0"),
         Expected{10, 100, 100, 3, 3, "Not deducted - threshold crossed",
                  "No TDS but total paid to this PAN under 1027 in this file (Rs 1,000.00) "
                  "exceeds threshold Rs 0",
                  "Deduct TDS - threshold crossed"},
         "140", R"({"sections": {"1027": {"rate": 10, "threshold": ""}}})"},
    });
}

// Takes each section at its limit and one paisa or rupee above it, so a changed rate or threshold,
// or a limit turned from annual to per-transaction, breaks a case. 1006 and 1008 show the
// difference: at the limit with TDS, the annual 1006 is assessed and the per-row 1008 is dropped.
TEST(ResidentRate, UnconfirmedBuiltInCodesAtTheirRatesAndThresholds) {
    const std::string crossed = "Not deducted - threshold crossed";
    const std::string deduct = "Deduct TDS - threshold crossed";
    const std::string lower = "Lower rate than required";
    // The basis text of a row with no TDS. The caller passes both amounts already formatted
    // because they differ in style: the total has two decimals, the threshold none, and both are
    // grouped in thousands, as in 100,000.01.
    const auto no_tds = [](const std::string& sec, const std::string& total,
                           const std::string& threshold) {
        return "No TDS but total paid to this PAN under " + sec + " in this file (Rs " + total +
               ") exceeds threshold Rs " + threshold;
    };
    // At one paisa over the limit the tax still rounds to the round figure: 2% of 20,000.01 is
    // 400.0002, so 400.00, with interest of 12 for 3 months. For 1011 the limit is zero, so an
    // amount of 0 does not exceed it, while 1 rupee does and owes 0.10.
    run_cases({
        // 1006 commission: 2%, Rs 20,000 in the year.
        {"1006 at the threshold", row(INDIVIDUAL, "1006", "20000", "0"), std::nullopt},
        {"1006 just above", row(INDIVIDUAL, "1006", "20000.01", "0"),
         Expected{2, 400, 400, 3, 12, crossed, no_tds("1006", "20,000.01", "20,000"), deduct}},
        {"1006 at the threshold with TDS", row(INDIVIDUAL, "1006", "20000", "200"),
         Expected{2, 400, 200, 3, 6, lower, "Act rate 2% (Commission / brokerage)", FULL_ACT}},
        // 1008 machinery rent: 2%, Rs 50,000 a row, so a row at it is dropped even with TDS.
        {"1008 at the threshold", row(INDIVIDUAL, "1008", "50000", "0"), std::nullopt},
        {"1008 at the threshold with TDS", row(INDIVIDUAL, "1008", "50000", "500"), std::nullopt},
        {"1008 just above", row(INDIVIDUAL, "1008", "50000.01", "0"),
         Expected{2, 1000, 1000, 3, 30, crossed, no_tds("1008", "50,000.01", "50,000"), deduct}},
        {"1008 just above with TDS", row(INDIVIDUAL, "1008", "50000.01", "500"),
         Expected{2, 1000, 500, 3, 15, lower, "Act rate 2% (Rent - plant / machinery)",
                  FULL_ACT}},
        // 1011 joint development: 10%, no threshold.
        {"1011 at the threshold", row(INDIVIDUAL, "1011", "0", "0"), std::nullopt},
        {"1011 just above", row(INDIVIDUAL, "1011", "1", "0"),
         Expected{10, 0.10, 0.10, 3, 0, crossed, no_tds("1011", "1.00", "0"), deduct}},
        {"1011 with TDS", row(INDIVIDUAL, "1011", "1000000", "50000"),
         Expected{10, 100000, 50000, 3, 1500, lower, "Act rate 10% (Joint development agreement)",
                  FULL_ACT}},
        // 1020 bank interest to a senior citizen: 10%, Rs 1,00,000 in the year.
        {"1020 at the threshold", row(INDIVIDUAL, "1020", "100000", "0"), std::nullopt},
        {"1020 just above", row(INDIVIDUAL, "1020", "100000.01", "0"),
         Expected{10, 10000, 10000, 3, 300, crossed, no_tds("1020", "100,000.01", "100,000"),
                  deduct}},
        {"1020 at the threshold with TDS", row(INDIVIDUAL, "1020", "100000", "5000"),
         Expected{10, 10000, 5000, 3, 150, lower, "Act rate 10% (Bank interest - senior citizen)",
                  FULL_ACT}},
        // 1026 technical fees: 2%, Rs 50,000 in the year.
        {"1026 at the threshold", row(INDIVIDUAL, "1026", "50000", "0"), std::nullopt},
        {"1026 just above", row(INDIVIDUAL, "1026", "50000.01", "0"),
         Expected{2, 1000, 1000, 3, 30, crossed, no_tds("1026", "50,000.01", "50,000"), deduct}},
        {"1026 at the threshold with TDS", row(INDIVIDUAL, "1026", "50000", "500"),
         Expected{2, 1000, 500, 3, 15, lower, "Act rate 2% (Fees - technical services)",
                  FULL_ACT}},
    });
}

// The total of a PAN and section must be complete before any of its rows is judged. The first row
// alone, at 30,000, is under the limit; only the 20,000.50 in the later challan brings the total
// to 50,000.50 and makes both rows short.
TEST(ResidentRate, AnnualThresholdUsesTheWholeFileTotalOfPanAndSection) {
    const std::string basis =
        "No TDS but total paid to this PAN under 1027 in this file (Rs 50,000.50) exceeds "
        "threshold Rs 50,000";
    // The second row sits in a later challan; a row of another section and another PAN do not
    // count.
    const std::string text =
        statement_of({{row(INDIVIDUAL, "1027", "30000", "0"), row(INDIVIDUAL, "1023", "90000", "0"),
                       row(COMPANY, "1027", "40000", "0")},
                      {row(INDIVIDUAL, "1027", "20000.50", "0")}});
    const Result result = forecast(text);
    ASSERT_EQ(result.sd.size(), 2u);
    const std::string fix = "Deduct TDS - threshold crossed";
    const std::string category = "Not deducted - threshold crossed";
    // Each row is charged on its own amount, not on the total or the excess: 10% of 30,000 here
    // and 10% of 20,000.50, that is 2,000.05, for the second. Both quote the same file total in
    // their basis.
    expect_row(result.sd[0], {10, 3000, 3000, 3, 90, category, basis, fix}, "first");
    expect_row(result.sd[1], {10, 2000.05, 2000.05, 3, 60, category, basis, fix}, "second");
    EXPECT_EQ(result.sd[1].row->cd, 2);
    EXPECT_EQ(result.sd[1].row->no, 4);

    // The two rows add up to exactly 50,000, which is not above the threshold, so neither is
    // listed.
    const Result exact = forecast(statement_of(
        {{row(INDIVIDUAL, "1027", "30000", "0")}, {row(INDIVIDUAL, "1027", "20000", "0")}}));
    EXPECT_TRUE(exact.sd.empty());
}

// One certificate at 0.5% for up to 100,000 of payments, valid from April to the end of June 2026.
// The tests below depend on these figures: the limit is chosen so that two or three rows cross it.
const std::string CERT_ENTRY = R"({"certificates": {"LDC1": {"rate": 0.5, "limit": 100000,
    "consumed_before": 0, "from": "2026-04-01", "to": "2026-06-30"}}})";

// A certificate row needs both remark A and a certificate number. The rows use a company PAN under
// 1024, whose Act rate is 2%, so the 0.5% of the certificate and the fallback rate are easy to
// tell apart.
Line cert_row(const std::string& amount, const std::string& tds,
              const std::string& pay_date = "15052026", const std::string& cert = "LDC1") {
    return row(COMPANY, "1024", amount, tds, pay_date).set(REMARK, "A").set(CERT, cert);
}

// Consumption carries over from one challan to the next in file order, so the order of these rows
// decides the result. After the first row takes 80,000, only 20,000 of the limit is left for the
// second and nothing for the third.
TEST(Certificates, LimitIsConsumedInFileOrderAndSplitAtTheLimit) {
    const std::string text = statement_of(
        {{cert_row("80000", "300")}, {cert_row("50000", "250"), cert_row("10000", "50")}});
    const Result result = forecast(text, CERT_ENTRY);
    ASSERT_EQ(result.sd.size(), 3u);
    const std::string limit_fix = "Deduct at Act rate beyond the certificate limit";
    expect_row(
        result.sd[0],
        {0.5, 400, 100, 3, 3, "Lower rate than required", "Certificate LDC1 rate 0.5%", ROUND_UP},
        "within the limit");
    // Of the 50,000, the remaining 20,000 at 0.5% is 100 and the other 30,000 at 2% is 600: 700 in
    // all. The required rate is that blend, 700 / 50,000 = 1.4%. Interest on 450 is 13.5, which
    // rounds to 14.
    expect_row(
        result.sd[1],
        {1.4, 700, 450, 3, 14, "Lower rate than required",
         "Certificate LDC1 limit exceeded: 0.5% on Rs 20,000.00, Act rate on balance", limit_fix},
        "crossing the limit");
    // With the limit spent, the whole row is at 2%, but the basis still names the certificate, on
    // Rs 0.00. Interest of 4.5 goes to the even rupee, 4.
    expect_row(result.sd[2],
               {2, 200, 150, 3, 4, "Lower rate than required",
                "Certificate LDC1 limit exceeded: 0.5% on Rs 0.00, Act rate on balance", limit_fix},
               "beyond the limit");
    EXPECT_TRUE(warnings_in(result, "395(1) certificate").empty());
}

// Usage from before this file counts against the limit just as earlier rows do, while a limit of 0
// is read as no limit at all, not as a certificate with nothing left.
TEST(Certificates, ConsumedBeforeAndUnlimitedCertificates) {
    // 90000 used before: 10000 of the row at 0.5%, 70000 at 2% gives 1450.00.
    const Result before = forecast(statement_of({{cert_row("80000", "400")}}),
                                   R"({"certificates": {"LDC1": {"rate": 0.5, "limit": 100000,
                                       "consumed_before": 90000}}})");
    ASSERT_EQ(before.sd.size(), 1u);
    EXPECT_DOUBLE_EQ(before.sd[0].tds_required, 1450);
    // The blended requirement of 1,450 less the 400 deducted.
    EXPECT_DOUBLE_EQ(before.sd[0].short_deduction, 1050);
    EXPECT_EQ(before.sd[0].basis,
              "Certificate LDC1 limit exceeded: 0.5% on Rs 10,000.00, Act rate on balance");

    // No limit (0 or absent): every row takes the certificate rate; a row meeting the limit
    // exactly stays within it.
    for (const std::string limit : {R"("limit": 0,)", "", R"("limit": 130000,)"}) {
        // Each fragment ends in its own comma, so that it can be put in front of the rate and the
        // empty one still leaves valid JSON.
        SCOPED_TRACE(limit);
        const Result result =
            forecast(statement_of({{cert_row("80000", "0"), cert_row("50000", "0")}}),
                     R"({"certificates": {"LDC1": {)" + limit + R"("rate": 0.5}}})");
        ASSERT_EQ(result.sd.size(), 2u);
        // The second row is the one that tells: 80,000 and 50,000 make 130,000, which a limit of
        // 130,000 must still cover in full. A comparison that treated reaching the limit as
        // exceeding it would fail here.
        EXPECT_DOUBLE_EQ(result.sd[1].required_rate, 0.5);
        EXPECT_EQ(result.sd[1].category, "Not deducted - threshold crossed");
        EXPECT_EQ(result.sd[1].basis, "Certificate LDC1 rate 0.5%");
    }
}

// Uses pairs of rows to see two things at once: the rate the first row gets, and, through the rate
// of the second, whether the first used up the certificate.
TEST(Certificates, ValidityIncludesBothDaysAndInvalidRowsDoNotConsume) {
    struct Case {
        std::string pay_date;
        std::string ded_date;
        bool valid;
    };
    // The payment date is checked when there is one, otherwise the deduction date. Both ends of
    // the period are inside it, and one day either side is outside. A row with neither date is
    // treated as valid.
    const Case cases[] = {
        {"01042026", "", true},  {"30062026", "", true}, {"31032026", "", false},
        {"01072026", "", false}, {"", "", true},         {"", "31032026", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pay_date + "/" + c.ded_date);
        // The first row would use up the whole limit if it counted.
        Line first = cert_row("100000", "0", c.pay_date);
        // Position 26 is the deduction date. It is set even when empty, so the rows with no
        // payment date differ only in this field.
        first.set(26, c.ded_date);
        const Result result = forecast(statement_of({{first, cert_row("1000", "0")}}), CERT_ENTRY);
        ASSERT_EQ(result.sd.size(), 2u);
        // A valid first row of 100,000 takes the whole limit and pushes the second to 2%. An
        // invalid one takes nothing, so the second still gets 0.5%.
        if (c.valid) {
            EXPECT_DOUBLE_EQ(result.sd[0].required_rate, 0.5);
            EXPECT_EQ(result.sd[0].basis, "Certificate LDC1 rate 0.5%");
            EXPECT_DOUBLE_EQ(result.sd[1].required_rate, 2);  // the limit is used up
        } else {
            EXPECT_DOUBLE_EQ(result.sd[0].required_rate, 2);
            // Reading base_date without a check holds only because every invalid case has a date;
            // the case with none is in the valid branch.
            EXPECT_EQ(result.sd[0].basis, "Certificate LDC1 not valid on " +
                                              fmt_date(*result.sd[0].base_date) + ": Act rate");
            EXPECT_EQ(result.sd[0].fix, "Deduct at Act rate outside certificate validity");
            EXPECT_DOUBLE_EQ(result.sd[1].required_rate, 0.5);
        }
    }
    // Counts March to July as 5 months. The row is charged 2% of 10,000, so it is 150 short, and
    // 7.5 in interest rounds to 8.
    const Result march =
        forecast(statement_of({{cert_row("10000", "50", "31032026")}}), CERT_ENTRY);
    ASSERT_EQ(march.sd.size(), 1u);
    expect_row(march.sd[0],
               {2, 200, 150, 5, 8, "Lower rate than required",
                "Certificate LDC1 not valid on 31-Mar-2026: Act rate",
                "Deduct at Act rate outside certificate validity"},
               "March payment");
}

// A certificate that is not in the settings cannot be checked, so the row is held to the rate in
// the file: the stated one, or TDS over amount when none is stated. The warning is given once for
// each certificate number, at the first row that gets as far as looking it up.
TEST(Certificates, MissingCertificateUsesTheFileRateAndIsWarnedOnce) {
    const std::string text = statement_of({{
        cert_row("100000", "10000", "15052026", "GONE").set(7, NO_PAN),  // PAN error: case 1
        cert_row("100000", "10000", "15052026", "GONE").set(RATE, "10.125"),
        cert_row("100000", "600", "15052026", "GONE"),
        cert_row("100000", "0", "15052026", "EMPTY"),
        cert_row("100000", "0", "15052026", "GONE"),
    }});
    // An entry with no keys counts as missing and is warned about, unlike one that has some keys
    // but no rate, which stops the run.
    const Result result = forecast(text, R"({"certificates": {"EMPTY": {}}})");
    const auto warnings = warnings_in(result, "395(1) certificate");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].severity, Severity::Low);
    // Row 2, not row 1, although both name GONE: a PAN error is settled before the certificate is
    // looked up and so gives no warning. The row and challan numbers are held as doubles in a
    // variant, and std::get throws if another type is stored.
    EXPECT_EQ(std::get<double>(warnings[0].dd), 2);
    EXPECT_EQ(std::get<double>(warnings[0].cd), 1);
    EXPECT_EQ(warnings[0].pan, COMPANY);
    EXPECT_EQ(warnings[0].name, std::string("Deductee ") + COMPANY);
    EXPECT_EQ(warnings[0].issue,
              "Certificate GONE not in config - validity, limit and certificate rate not verified");
    EXPECT_EQ(warnings[0].action, "Add the certificate to corvantis_config.json");
    EXPECT_EQ(std::get<double>(warnings[1].dd), 4);
    EXPECT_EQ(
        warnings[1].issue,
        "Certificate EMPTY not in config - validity, limit and certificate rate not verified");

    // Row 1 is a PAN error; row 2 states 10.125%, which rounds to 10.12 (not 10.13); rows 3 to 5
    // take their own rate and so owe nothing.
    ASSERT_EQ(result.sd.size(), 2u);
    EXPECT_EQ(result.sd[0].category, "PAN error - higher rate");
    const ShortDeductionRow& stated = result.sd[1];
    // The stated rate is kept to more decimals than the required one. 10.125 is an exact tie at
    // two decimals and goes to the even digit, 10.12, so 100,000 requires 10,120 and the 10,000
    // deducted is 120 short.
    EXPECT_DOUBLE_EQ(stated.rate_in_file, 10.125);
    EXPECT_DOUBLE_EQ(stated.required_rate, 10.12);
    EXPECT_DOUBLE_EQ(stated.tds_required, 10120);
    EXPECT_DOUBLE_EQ(stated.short_deduction, 120);
    EXPECT_EQ(stated.category, "Computation difference");
    EXPECT_EQ(stated.basis, "Certificate GONE (rate taken from file: 10.12%)");
    EXPECT_EQ(stated.fix, ROUND_UP);
}

// Remark A alone neither applies a certificate nor excuses the row. It is assessed as an ordinary
// one: 2% of 50,000 is 1,000, less 500 deducted.
TEST(Certificates, RemarkWithoutNumberIsNoCertificateRow) {
    const Result result = forecast(
        statement_of({{row(COMPANY, "1024", "50000", "500").set(REMARK, "A")}}), CERT_ENTRY);
    ASSERT_EQ(result.sd.size(), 1u);
    expect_row(result.sd[0],
               {2, 1000, 500, 3, 15, "Lower rate than required",
                "Act rate 2% (Contractor - Others)", FULL_ACT},
               "remark A alone");
}

// A bad entry must stop the run with an Error rather than fall back to some rate. The message has
// to name the certificate and the key, since the person reading it must find the value in the
// settings.
TEST(Certificates, UnusableEntriesFailTheRunNamingCertificateAndKey) {
    struct Case {
        std::string entry;
        std::string key;
    };
    const Case cases[] = {
        {R"({"limit": 100})", "'rate'"},
        {R"({"rate": "0.5"})", "'rate'"},
        {R"({"rate": 0.5, "from": "01-04-2026"})", "'from'"},
        {R"({"rate": 0.5, "to": "2026-13-01"})", "'to'"},
        {R"({"rate": 0.5, "limit": "lots"})", "'limit'"},
        {R"({"rate": 0.5, "consumed_before": [1]})", "'consumed_before'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        try {
            // The row needs to use LDC1 to put the entry to the test. Its TDS of 5 is exactly 0.5%
            // of 1,000.
            forecast(statement_of({{cert_row("1000", "5")}}),
                     R"({"certificates": {"LDC1": )" + c.entry + "}}");
            // Reached only when nothing was thrown. An exception of a type other than Error passes
            // the handler and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("LDC1"), std::string::npos) << message;
            EXPECT_NE(message.find(c.key), std::string::npos) << message;
        }
    }
}

// Numbers written as text are refused, even ones like "10" that could be read. A threshold is the
// one exception met in these tests: an empty text means none, while other text such as "high" is
// an error.
TEST(SectionSettings, UnusableValuesFailTheRunNamingSectionAndKey) {
    struct Case {
        std::string patch;
        std::string needle;
    };
    const Case cases[] = {
        {R"({"sections": {"1027": {"desc": "x"}}})", "1027 'rate'"},
        {R"({"sections": {"1027": {"rate": "10"}}})", "1027 'rate'"},
        {R"({"sections": {"1027": {"rate": 10, "threshold": "high"}}})", "1027 'threshold'"},
        {R"({"interest_short_deduction_pm": "1"})", "interest_short_deduction_pm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        try {
            // A row with 60,000 and no TDS needs the section's rate and threshold and then the
            // interest rate, so each of the bad values is reached.
            forecast(statement_of({{row(INDIVIDUAL, "1027", "60000", "0")}}), c.patch);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.needle), std::string::npos) << e.what();
        }
    }
}

// Form 144 rows take the Act rate plus cess, where cess is a percentage of the tax and not of the
// amount: 10% with 4% cess is 10 x 1.04 = 10.4%. Thresholds and no-deduction remarks do not apply.
TEST(NonResidentRate, Form144Table) {
    const std::string nr_no_pan_fix =
        "Obtain PAN (to claim DTAA) or deduct at the rate shown incl. cess";
    const std::string act_fix =
        "Deduct at Act rate incl. cess, or claim DTAA rate with TRC/Form 10F";
    const std::string act_basis = "Act rate 10% + 4% cess (surcharge not considered)";
    // Without a PAN or foreign details, the higher of 20% and 10.4% applies; lowering the setting
    // to 10% makes 10.4% win, so the comparison is made after cess. Foreign details bring the rate
    // back to 10.4%. A claimed treaty rate is taken as stated, with no cess: 15% of 1,000.50 is
    // 150.075, rounded to 150.08.
    run_cases({
        {"Act rate with cess", row(COMPANY, "1057", "100000", "10000"),
         Expected{10.4, 10400, 400, 3, 12, "Lower rate than required", act_basis, act_fix}, "144"},
        {"no PAN, no foreign details", row(NO_PAN, "1057", "100000", "10000"),
         Expected{20, 20000, 10000, 3, 300, "PAN error - higher rate",
                  "No PAN and no foreign details: 20%", nr_no_pan_fix},
         "144"},
        {"no PAN, foreign details",
         row(NO_PAN, "1057", "100000", "10000").set(FOREIGN_DETAIL, "UK"),
         Expected{10.4, 10400, 400, 3, 12, "PAN error - higher rate",
                  "No PAN, foreign details given: Act rate 10% + 4% cess (DTAA rate not allowed "
                  "without PAN)",
                  nr_no_pan_fix},
         "144"},
        {"higher rate compared with the cess-inclusive rate",
         row(NO_PAN, "1057", "100000", "10000"),
         Expected{10.4, 10400, 400, 3, 12, "PAN error - higher rate",
                  "No PAN and no foreign details: 10.4%", nr_no_pan_fix},
         "144", R"({"higher_rate_no_pan": 10.0})"},
        {"treaty rate claimed",
         row(COMPANY, "1057", "1000.50", "150").set(RATE_FLAG, "B").set(RATE, "15"),
         Expected{15, 150.08, 0.08, 3, 0, "Rounding (paise)",
                  "DTAA rate 15% as claimed (rounding check only)", ROUND_UP},
         "144"},
        {"treaty rate in file rounded to 2 decimals",
         row(COMPANY, "1057", "100000", "0").set(RATE_FLAG, "b").set(RATE, "10.125"),
         Expected{10.12, 10120, 10120, 3, 304, "Computation difference",
                  "DTAA rate 10.12% as claimed (rounding check only)", ROUND_UP},
         "144"},
        {"no thresholds or remarks on Form 144", row(COMPANY, "1009", "1000", "0").set(REMARK, "B"),
         Expected{10.4, 104, 104, 3, 3, "Not deducted - threshold crossed",
                  "Act rate 10% + 4% cess (surcharge not considered)", act_fix},
         "144"},
        {"cess from the settings", row(COMPANY, "1057", "100000", "10000"),
         Expected{10.3, 10300, 300, 3, 9, "Lower rate than required",
                  "Act rate 10% + 3% cess (surcharge not considered)", act_fix},
         "144", R"({"nr_cess_percent": 3})"},
    });
}

// The same row on form 140 does give this warning, as the next test shows, so the form alone makes
// the difference.
TEST(NonResidentRate, NoSectionPanWarningsOnForm144) {
    const Result result = forecast(statement_of({{row(COMPANY, "1023", "150000", "1500")}}, "144"));
    EXPECT_TRUE(warnings_in(result, "Section / PAN").empty());
}

// The row is right at the 1023 rate, so it is only warned about: the message says what would be
// short if 1024 applied. 2% of 150,000 is 3,000, less 1,500 deducted. The warning stays even when
// that comes to 0.00, and when 1024 has no rate the figure is worked at 1%.
TEST(SectionPan, IndividualSectionOnOtherPanWarnsWithShortfallAt1024Rate) {
    struct Case {
        std::string tds;
        std::string settings;
        std::string issue;
    };
    const Case cases[] = {
        {"1500", "",
         "1023 is for Individual/HUF but PAN category is 'C'; if CPC applies 2% the shortfall is "
         "Rs 1,500.00"},
        {"3000", "",
         "1023 is for Individual/HUF but PAN category is 'C'; if CPC applies 2% the shortfall is "
         "Rs 0.00"},
        {"1500", R"({"sections": {"1024": {"desc": "no rate"}}})",
         "1023 is for Individual/HUF but PAN category is 'C'; if CPC applies 1% the shortfall is "
         "Rs 0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tds + c.settings);
        const Result result =
            forecast(statement_of({{row(COMPANY, "1023", "150000", c.tds)}}), c.settings);
        const auto warnings = warnings_in(result, "Section / PAN");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].severity, Severity::Medium);
        EXPECT_EQ(warnings[0].issue, c.issue);
        EXPECT_EQ(warnings[0].action,
                  "Use the section code that matches the deductee's PAN category");
        EXPECT_EQ(warnings[0].pan, COMPANY);
        // The possible shortfall appears in the warning only and must not also be counted as a
        // short deduction.
        EXPECT_TRUE(result.sd.empty());
    }
}

// The opposite mismatch costs nothing, as 2% is the higher of the two rates, so it has the
// severity Info and its own action text.
TEST(SectionPan, OthersSectionOnIndividualPanIsInfo) {
    const Result result = forecast(statement_of({{row(INDIVIDUAL, "1024", "150000", "3000")}}));
    const auto warnings = warnings_in(result, "Section / PAN");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].severity, Severity::Info);
    EXPECT_EQ(warnings[0].issue,
              "1024 used for an Individual/HUF PAN - Individual/HUF section may apply at a lower "
              "rate");
    EXPECT_EQ(warnings[0].action, "Over-deduction only; no notice expected");
}

// The check belongs to the stage where a row has been given a rate. Rows ended earlier, by a
// threshold, a remark or a PAN error, must stay silent although the first two have the same
// mismatch as the last. An H in the fourth place is an HUF and fits 1023.
TEST(SectionPan, OnlyRowsThatGetARate) {
    const std::string text = statement_of({{
        row(COMPANY, "1023", "50000", "0"),                         // ended below the threshold
        row("ABCCF5678G", "1023", "150000", "0").set(REMARK, "B"),  // ended by its remark
        row(NO_PAN, "1024", "150000", "3000"),                      // PAN error
        row("ABCHE1234F", "1023", "150000", "1500"),                // HUF fits the section
        row("ABCFE1234F", "1023", "150000", "0").set(REMARK, "A").set(CERT, "GONE"),
    }});
    const Result result = forecast(text);
    const auto warnings = warnings_in(result, "Section / PAN");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(std::get<double>(warnings[0].dd), 5);
    // The certificate warning of a row comes before its Section / PAN warning.
    std::vector<std::string_view> areas;
    for (const WarningRow& w : result.warnings)
        if (w.area == "395(1) certificate" || w.area == "Section / PAN") areas.push_back(w.area);
    EXPECT_EQ(areas, (std::vector<std::string_view>{"395(1) certificate", "Section / PAN"}));
}

// Fixes the rounding of interest with exact halves: 1.5 and 2.5 both give 2, and 7.5 gives 8, so
// ties go to the even rupee. Rounding halves up would turn the second case into 3.
TEST(ShortDeduction, InterestMonthsAndRounding) {
    // The monthly rate is text because it is put straight into the JSON, where it has to stand as
    // a number without quotes.
    struct Case {
        std::string label;
        std::string pay_date;
        std::string ded_date;
        std::string tds;
        std::string calc_date;
        std::string rate_pm;
        int months;
        double interest;
    };
    // Amount 10000 at 10%: TDS 850 is 150 short, 750 is 250 short.
    const Case cases[] = {
        {"1.5 rounds to 2", "15052026", "", "850", "2026-05-31", "1.0", 1, 2},
        {"2.5 rounds to 2", "15052026", "", "750", "2026-05-31", "1.0", 1, 2},
        {"7.5 rounds to 8", "15052026", "", "750", "2026-07-01", "1.0", 3, 8},
        {"rate from the settings", "15052026", "", "750", "2026-05-31", "1.5", 1, 4},
        {"base date after the interest date", "15052026", "", "750", "2026-05-01", "1.0", 0, 0},
        {"deduction date when no payment date", "", "15042026", "750", "2026-05-31", "1.0", 2, 5},
        {"no dates", "", "", "750", "2026-05-31", "1.0", 0, 0},
    };
    // With 250 short, 1.5% for one month is 3.75, so 4. A deduction on 15 April with interest to
    // 31 May counts two months, giving 5. An interest date before the base date gives 0 months,
    // not a negative number, and a row with no date is still listed, without interest.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Line r = row(INDIVIDUAL, "1027", "10000", c.tds, c.pay_date);
        r.set(26, c.ded_date);
        const Result result = forecast(
            statement_of({{r}}), R"({"interest_calc_date": ")" + c.calc_date +
                                     R"(", "interest_short_deduction_pm": )" + c.rate_pm + "}");
        ASSERT_EQ(result.sd.size(), 1u);
        EXPECT_EQ(result.sd[0].months, c.months);
        EXPECT_DOUBLE_EQ(result.sd[0].interest, c.interest);
        // The base date is absent only when both dates are blank, so callers have to test it
        // before reading it.
        EXPECT_EQ(result.sd[0].base_date.has_value(), !(c.pay_date.empty() && c.ded_date.empty()));
    }
}

// The first row is exact and not listed, so the single result must lead back to the second row of
// the file, in challan 2. A link by position in the list of short rows would point to the wrong
// one.
TEST(ShortDeduction, RowCarriesTheRowsIdentityAndRatesToFourDecimals) {
    // 10.03125 lies exactly on a half at four decimals and goes to the even digit.
    const Result result =
        forecast(statement_of({{row(INDIVIDUAL, "1027", "3000", "300")},
                               {row(INDIVIDUAL, "1027", "100000", "9000").set(RATE, "10.03125")}}));
    ASSERT_EQ(result.sd.size(), 1u);
    const ShortDeductionRow& sd = result.sd[0];
    EXPECT_EQ(sd.row->cd, 2);
    EXPECT_EQ(sd.row->no, 2);
    EXPECT_EQ(sd.row->pan(), INDIVIDUAL);
    EXPECT_EQ(sd.row->name(), std::string("Deductee ") + INDIVIDUAL);
    EXPECT_EQ(sd.row->sec(), "1027");
    // Stops the test here when the date is missing, because the next line reads it directly.
    ASSERT_TRUE(sd.base_date.has_value());
    EXPECT_EQ(fmt_date(*sd.base_date), "15-May-2026");
    EXPECT_DOUBLE_EQ(sd.row->amount, 100000);
    EXPECT_DOUBLE_EQ(sd.row->tds, 9000);
    // 10.03125 has an exact binary form, so the tie at the fourth decimal is a true one. The
    // stated rate is above the required 10%, so 9,000 on 100,000 is a computation difference
    // rather than a lower rate.
    EXPECT_DOUBLE_EQ(sd.rate_in_file, 10.0312);
    EXPECT_DOUBLE_EQ(sd.required_rate, 10);
    EXPECT_EQ(sd.category, "Computation difference");
    EXPECT_EQ(sd.fix, ROUND_UP);
}

}  // namespace
}  // namespace corvantis

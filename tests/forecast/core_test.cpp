// The forecast core: rounding, months, message forms, engine-wide values, header block,
// file-structure checks and the late filing fee.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>

#include "forecast/dates.hpp"
#include "forecast/engine_values.hpp"
#include "forecast/money.hpp"
#include "forecast/row_groups.hpp"
#include "forecast/text_format.hpp"
#include "statement/parse_file.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using namespace std::chrono;
using test::bh;
using test::cd;
using test::dd;
using test::fh;
using test::forecast_text;
using test::statement;

// Checks the groundwork of a forecast from small to whole: rounding and summing, month counts,
// number and date texts, row grouping, engine-wide values, then the header block, file-structure
// warnings and late fee of complete runs. The first tests call the functions directly with literal
// values. values_of parses a small statement and stops at engine_values, while the last tests go
// through forecast_text and read the finished Result. TODAY stands in for the clock in the
// engine-value tests, so their dates come out the same on whatever day they run.
TEST(Money, PaiseRoundingNudgesDecimalHalvesUp) {
    // 2.675 and 1.005 are stored slightly below the half in binary, yet must go up as their
    // decimal text suggests. The nudge has to stay tiny, since 0.0049999 must still give 0. For
    // -0.125 up means towards zero, giving -0.12.
    const std::pair<double, double> cases[] = {
        {2.675, 2.68},
        {0.125, 0.13},
        {1.005, 1.01},
        {-0.125, -0.12},
        {100.0, 100.0},
        {0.004, 0.0},
        {1234567.895, 1234567.9},
        {0.0049999, 0.0},
    };
    for (auto [x, expected] : cases) {
        SCOPED_TRACE(x);
        // Exact comparison is meant: the rounded value has to be the very double that the decimal
        // literal gives, not merely one close to it.
        EXPECT_EQ(r2(x), expected);
    }
}

TEST(Money, WholeRupeesRoundHalvesToEven) {
    // An exact half goes to the even neighbour, so 12.5 gives 12 but 13.5 gives 14, unlike the
    // upward halves of r2. 12.4999 is no half and simply goes down.
    const std::pair<double, double> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {12.5, 12}, {13.5, 14}, {12.4999, 12}, {-2.5, -2},
    };
    for (auto [x, expected] : cases) {
        SCOPED_TRACE(x);
        EXPECT_EQ(round_rupees(x), expected);
    }
    // Plain rounding of the double to decimals: 10.125 is just below the half in binary.
    EXPECT_EQ(round_decimals(10.125, 2), 10.12);
    EXPECT_EQ(round_decimals(10.12345, 4), 10.1235);  // above the half in binary
    // An exact tie in binary, which goes to the even neighbour as it does for whole rupees.
    EXPECT_EQ(round_decimals(2.5, 0), 2);
}

TEST(Money, SumsAreExact) {
    // A running total would fail twice here: 0.1 is inexact, so a thousand additions drift, and
    // doubles near 1e16 lie 2 apart, so the fractions would be lost before -1e16 cancels the large
    // amount.
    std::vector<double> amounts(1000, 0.1);
    amounts.push_back(1e16);
    amounts.push_back(-1e16);
    EXPECT_EQ(exact_sum(amounts, [](double x) { return x; }), 100.0);
}

TEST(Dates, MonthsOrPart) {
    // The count is of calendar months touched, both ends included, not of 30-day spans: 31 March
    // to 1 April is two days but 2 months, while 1 to 30 April is 1. A range that runs backwards
    // gives 0.
    struct Case {
        Date from;
        Date to;
        int months;
    } cases[] = {
        {2026y / March / 31, 2026y / April / 1, 2}, {2026y / April / 1, 2026y / April / 30, 1},
        {2026y / May / 5, 2026y / May / 5, 1},      {2026y / April / 30, 2026y / May / 1, 2},
        {2026y / May / 1, 2026y / April / 30, 0},   {2026y / December / 7, 2027y / January / 6, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(months_or_part(c.from, c.to), c.months);
    // A missing date at either end gives 0 months instead of failing.
    EXPECT_EQ(months_or_part(std::nullopt, Date{2026y / May / 1}), 0);
    EXPECT_EQ(months_or_part(Date{2026y / May / 1}, std::nullopt), 0);
}

TEST(TextForms, AmountRupeesRateDate) {
    EXPECT_EQ(fmt_amount(1234567.5), "1,234,567.50");
    EXPECT_EQ(fmt_amount(0), "0.00");
    EXPECT_EQ(fmt_amount(-1234.5), "-1,234.50");
    // Rounding comes before grouping: 999.999 becomes 1000.00 and only then needs its comma.
    EXPECT_EQ(fmt_amount(999.999), "1,000.00");
    EXPECT_EQ(fmt_rupees(1234.4), "1,234");
    EXPECT_EQ(fmt_rupees(2.5), "2");
    // Another tie that goes to the even rupee, here upwards, where 2.5 above went down.
    EXPECT_EQ(fmt_rupees(1234567.5), "1,234,568");
    // Grouped the Indian way: three digits, then pairs; the grouping follows the rounding.
    constexpr DigitGrouping IN = DigitGrouping::Indian;
    EXPECT_EQ(fmt_amount(12345678, IN), "1,23,45,678.00");
    EXPECT_EQ(fmt_amount(1234567890.12, IN), "1,23,45,67,890.12");
    EXPECT_EQ(fmt_amount(99999.996, IN), "1,00,000.00");
    // The sign stays outside the grouping and must not count as a digit, or the first pair would
    // be split wrongly.
    EXPECT_EQ(fmt_amount(-123456.78, IN), "-1,23,456.78");
    EXPECT_EQ(fmt_amount(1234.5, IN), "1,234.50");
    EXPECT_EQ(fmt_amount(0, IN), "0.00");
    EXPECT_EQ(fmt_rupees(100000, IN), "1,00,000");
    EXPECT_EQ(fmt_rupees(999, IN), "999");
    EXPECT_EQ(fmt_rupees(-10000000, IN), "-1,00,00,000");
    EXPECT_EQ(fmt_rate(10.0), "10");
    EXPECT_EQ(fmt_rate(0.1), "0.1");
    EXPECT_EQ(fmt_rate(10.4), "10.4");
    EXPECT_EQ(fmt_rate(20.8), "20.8");
    // Rates carry at most six significant digits, and trailing zeros are dropped, so 10.0 shows as
    // 10.
    EXPECT_EQ(fmt_rate(1.0 / 3), "0.333333");
    EXPECT_EQ(fmt_date(2026y / May / 7), "07-May-2026");
    EXPECT_EQ(fmt_date(2027y / January / 31), "31-Jan-2027");
    // A date left at its default gets a placeholder text.
    EXPECT_EQ(fmt_date(Date{}), "(no date)");
}

// Texts of numbers are those printf gives in the C locale, whatever the number.
TEST(TextForms, NumbersAsPrintfWritesThem) {
    const auto printf_of = [](const char* format, double x) {
        // Large enough for the longest case: the greatest double has 309 digits before the point,
        // plus two decimals, a sign and the closing null.
        char buf[400];
        std::snprintf(buf, sizeof buf, format, x);
        return std::string(buf);
    };
    // printf does not group digits, so commas are taken out before comparing. Their places are
    // checked by the literal cases of the previous test.
    const auto without_commas = [](std::string s) {
        std::erase(s, ',');
        return s;
    };
    // Picked for the edges of the formats: signed zero, ties, 1e-5 and 1e-4 on either side of the
    // switch to exponent form in %g, 999999.5 which rounds up to a seventh digit, and the smallest
    // and greatest doubles.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  0.125,
                                  0.005,
                                  0.015,
                                  1e-5,
                                  1e-4,
                                  123456.5,
                                  999999.5,
                                  1e15 + 0.5,
                                  1e21,
                                  1e300,
                                  -1e-300,
                                  5e-324,
                                  0.1 + 0.2,
                                  1.0 / 3,
                                  2.0 / 3,
                                  100.0 / 7,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity()};
    // The seed is fixed so that a failing value turns up again on the next run.
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 100000; ++i) {
        values.push_back(static_cast<double>(random() % 100000000000) / 100);  // rupees and paise
        // A random 53-bit integer scaled by a power of two from -90 to 29 reaches magnitudes from
        // far below a paisa up to almost 2^82, with digits that rarely end early in decimal.
        values.push_back(std::ldexp(static_cast<double>(random() % (1ULL << 53)),
                                    static_cast<int>(random() % 120) - 90));
    }
    for (const double x : values) {
        ASSERT_EQ(fmt_rate(x), printf_of("%g", x)) << x;
        // Infinity is compared for rates only; the amount and rupee forms are checked for finite
        // numbers.
        if (!std::isfinite(x)) continue;
        ASSERT_EQ(without_commas(fmt_amount(x)), printf_of("%.2f", x)) << x;
        ASSERT_EQ(without_commas(fmt_rupees(x)), printf_of("%.0f", x)) << x;
    }
}

// The day the values are worked out on, for what the statement and the settings leave open.
constexpr Date TODAY{2026y / December / 16};

// Takes a statement with headers but no challans as far as engine_values. The quarter and year go
// in as written, so tests can pass odd spellings, and the fixed TODAY keeps the clock out of the
// result.
EngineValues values_of(const std::string& quarter, const std::string& fy,
                       const std::string& file_date = "15072026",
                       const std::string& settings_patch = "{}") {
    StatementRecords r = parse_text(statement({fh(file_date), bh("0", "140", quarter, fy)}));
    return engine_values(r, test::settings_with(settings_patch), TODAY);
}

// Grouping must rest on the keys alone: hashes that collide in full, or only in the half a slot
// keeps, must not join different keys, and groups are numbered in order of first appearance.
TEST(RowGrouping, KeysDecideWhateverTheHashes) {
    std::vector<int> keys;
    // 1237 is prime and does not divide 7919, so the first 1237 items all have different keys and
    // the sequence then repeats. Each key comes up four times, the first 52 of them five times.
    for (int i = 0; i < 5000; ++i) keys.push_back((i * 7919) % 1237);
    // From worst to best: one hash for all items, one whose upper half takes only three values,
    // and one with an odd multiplier, which gives different keys different 64-bit hashes.
    const std::function<std::uint64_t(std::size_t)> hashes[] = {
        [](std::size_t) { return std::uint64_t{42}; },  // all collide
        // the half a slot keeps collides, the other differs
        [&](std::size_t i) { return std::uint64_t(keys[i] % 3) << 32 | std::uint64_t(keys[i]); },
        [&](std::size_t i) { return std::uint64_t(keys[i]) * 0x9e3779b97f4a7c15ULL; }};
    for (const auto& hash : hashes) {
        const RowGroups groups = group_rows(
            keys.size(), hash, [&](std::size_t a, std::size_t b) { return keys[a] == keys[b]; });
        std::vector<int> seen;  // the key of each group, in group order
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::uint32_t g = groups.group_of[i];
            // A group number may be at most one past those seen so far. A larger one would break
            // the numbering by first appearance and make seen[g] below read out of range.
            ASSERT_LE(g, seen.size());
            if (g == seen.size()) {
                seen.push_back(keys[i]);
                EXPECT_EQ(groups.first_item[g], i);
            }
            // Catches two keys joined in one group. The opposite error, one key split over two
            // groups, would push the counts below past 1237.
            EXPECT_EQ(seen[g], keys[i]) << "item " << i;
        }
        EXPECT_EQ(seen.size(), 1237u);
        EXPECT_EQ(groups.first_item.size(), 1237u);
    }
}

TEST(EngineValues, QuarterTableAndYears) {
    // The fourth quarter of 2026-27 lies in January to March 2027, so its dates belong to the year
    // after start_year. The lower-case quarter must come out in capitals.
    EngineValues q4 = values_of("q4", "202627");
    EXPECT_EQ(q4.quarter, "Q4");
    EXPECT_EQ(q4.q_start, Date{2027y / January / 1});
    EXPECT_EQ(q4.q_end, Date{2027y / March / 31});
    // Q4 has two months to file, until 31 May, whereas Q3 below is due at the end of the month
    // after the quarter.
    EXPECT_EQ(q4.due_date, Date{2027y / May / 31});
    EngineValues q3 = values_of("Q3", "2026-27");
    EXPECT_EQ(q3.start_year, 2026);
    EXPECT_EQ(q3.due_date, Date{2027y / January / 31});
    // An unknown quarter leaves its dates empty instead of failing or falling back to another
    // quarter.
    EngineValues odd = values_of("Q5", "202627");
    EXPECT_FALSE(odd.q_start);
    EXPECT_FALSE(odd.due_date);
    // With no year in the statement a start year is still given. Both the file date, 15 July 2026,
    // and TODAY lie in the tax year that starts in 2026.
    EXPECT_EQ(values_of("Q1", "").start_year, 2026);
}

TEST(EngineValues, FilingAndInterestDates) {
    EngineValues v = values_of("Q1", "202627");
    EXPECT_EQ(v.filing_date, Date{2026y / July / 15});
    // Without settings of its own the calculation date is seven days after the filing date, here
    // 15 July plus 7.
    EXPECT_EQ(v.calc_date, Date{2026y / July / 22});
    v = values_of("Q1", "202627", "15072026",
                  R"({"filing_date": "2026-08-05", "interest_calc_date": "2026-09-30"})");
    EXPECT_EQ(v.filing_date, Date{2026y / August / 5});
    EXPECT_EQ(v.calc_date, Date{2026y / September / 30});
    // 31 February does not exist, so the file date is unusable and TODAY takes its place. With
    // processing_days at 0 the calculation date falls on the same day.
    v = values_of("Q1", "202627", "31022026", R"({"processing_days": 0})");
    EXPECT_EQ(v.filing_date, TODAY);
    EXPECT_EQ(v.calc_date, TODAY);
}

// A Result's rows refer into texts it holds: a copy would share them with the original, so a
// Result only moves.
static_assert(!std::is_copy_constructible_v<Result> && !std::is_copy_assignable_v<Result>);
// As copying is ruled out, moving is the only way to hand a Result on. Because the move cannot
// throw, a vector of them can grow without risk of losing rows halfway.
static_assert(std::is_nothrow_move_constructible_v<Result>);

TEST(HeaderBlock, ThirteenLabelledValues) {
    Result r =
        forecast_text(statement({fh("15072026"), bh("1", "144", "q2", "202627"), cd(1, 1, "100"),
                                 dd(1, "ZQXPA1003M", "A", "1057", "05082026", "1000", "100")}));
    const char* labels[] = {
        "Deductor",        "TAN",       "Deductor PAN",         "Form",
        "Financial year",  "Quarter",   "Deductor type (file)", "Challans / deductee rows",
        "Source file",     "File date", "Filing date assumed",  "Interest estimated up to",
        "Report generated"};
    ASSERT_EQ(r.header.size(), 13u);
    // Labels are compared by position, so their order is fixed as well as their wording.
    for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(r.header[i].first, labels[i]);
    EXPECT_EQ(r.header_value("Form"), "144 (27Q)");
    EXPECT_EQ(r.header_value("Financial year"), "2026-27");
    EXPECT_EQ(r.header_value("Quarter"), "Q2");
    EXPECT_EQ(r.header_value("Challans / deductee rows"), "1 / 1");
    EXPECT_EQ(r.header_value("File date"), "15-Jul-2026");
    EXPECT_EQ(r.header_value("Interest estimated up to"), "22-Jul-2026");
    // The report time comes from the clock, so only the length of its text can be checked.
    EXPECT_EQ(r.header_value("Report generated").size(), std::string("07-May-2026 14:05").size());

    Result other = forecast_text(statement({fh("x"), bh("0", "138", "Q1", "2026-27")}));
    // A form number without an older name is repeated in the brackets, where 144 above shows 27Q.
    EXPECT_EQ(other.header_value("Form"), "138 (138)");
    EXPECT_EQ(other.header_value("Financial year"), "2026-27");
    EXPECT_EQ(other.header_value("File date"), "-");

    // Six Latin-1 characters, one of them two bytes long once read.
    Result accented = forecast_text(statement({fh("x"), bh("0", "140", "Q1", "20262\xE9")}));
    // Length has to be counted in characters: this year has six, so the dash goes in after the
    // fourth. It takes seven bytes, the length of the already dashed year in the next case, which
    // stays as given.
    EXPECT_EQ(accented.header_value("Financial year"), "2026-2\u00E9");
    Result seven = forecast_text(statement({fh("x"), bh("0", "140", "Q1", "2026-27")}));
    EXPECT_EQ(seven.header_value("Financial year"), "2026-27");
}

// The pointers lead into the warnings of r, so r must outlive the returned list and its warnings
// must not change meanwhile.
std::vector<const WarningRow*> structure_warnings(const Result& r) {
    std::vector<const WarningRow*> out;
    for (const WarningRow& w : r.warnings)
        if (w.area == "File structure") out.push_back(&w);
    return out;
}

TEST(FileStructure, ProblemsChallanCountAndBatchTotal) {
    // The garbage line is in every statement built here, so each run has at least one structure
    // warning and the other checks add to it.
    auto with_total = [](const std::string& declared, const std::string& batch_total,
                         const std::string& total1, const std::string& total2) {
        test::Line b = bh(declared);
        b.set(46, batch_total);
        return forecast_text(statement({fh(), b, cd(1, 0, "0").set(11, total1),
                                        cd(2, 0, "0").set(11, total2), test::Line{{"garbage"}}}));
    };
    // The challans add up to 999.995 against a declared 1000.00. This half paisa is tolerated, so
    // only the unreadable line and the challan count are reported.
    Result r = with_total("3", "1000.00", "499.995", "500.00");
    auto w = structure_warnings(r);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0]->severity, Severity::High);
    EXPECT_EQ(w[0]->issue, "Unreadable line: garbage");
    EXPECT_EQ(w[0]->action, "Regenerate the file from the TDS utility");
    EXPECT_EQ(w[1]->issue, "Batch header says 3 challans, file has 2");
    EXPECT_EQ(w[1]->action, "Regenerate the file");

    // Here the sum is 999.99, a whole paisa short, which is enough for a warning. The declared
    // count of 2 is right and adds none.
    Result off = with_total("2", "1000.00", "499.99", "500.00");
    w = structure_warnings(off);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[1]->issue, "Batch total Rs 1,000.00 differs from sum of challans Rs 999.99");

    Result unchecked = with_total("2", "", "1", "2");  // a batch total of 0 is not checked
    EXPECT_EQ(structure_warnings(unchecked).size(), 1u);
}

TEST(LateFee, DaysTimesRateCappedAtTheTaxDeposited) {
    // The fee is 200 a day up to the total tax: 3 days make 600, within 300 + 500, but with 100 +
    // 50 it stops at 150. Without tax it is 0, yet the note on the delay stays. Filing on the due
    // date itself is not late and leaves the note empty.
    struct Case {
        const char* file_date;
        const char* tax1;
        const char* tax2;
        double fee;
        const char* note;
    } cases[] = {
        {"03082026", "300", "500", 600, "3 day(s) after due date 31-Jul-2026"},
        {"03082026", "100", "50", 150, "3 day(s) after due date 31-Jul-2026"},
        {"03082026", "0", "0", 0, "3 day(s) after due date 31-Jul-2026"},
        {"31072026", "300", "500", 0, ""},
        {"15072026", "300", "500", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file_date);
        // The tax is spread over two challans so that the cap is shown to rest on their sum and
        // not on one of them.
        Result r = forecast_text(statement({fh(c.file_date), bh("2"), cd(1, 0, c.tax1),
                                            cd(2, 0, c.tax2, "05062026", "0510308", "99")}));
        EXPECT_EQ(r.late_fee, c.fee);
        EXPECT_EQ(r.late_fee_note, c.note);
    }
}

}  // namespace
}  // namespace corvantis

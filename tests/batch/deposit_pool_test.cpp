// A deductor's statements drawing on the same deposits in filing order, against figures worked
// out by hand: each statement's deposits start at what the earlier statements left of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "batch/year_chain.hpp"
#include "forecast/analyse.hpp"
#include "forecast/text_format.hpp"
#include "settings/load_settings.hpp"
#include "support/result_dump.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::Line;

// Position handed to `set` in statement_of, which overwrites the TAN on the line from test::bh, so
// that a statement can be given to another deductor.
constexpr std::size_t TAN_FIELD = 12;
// A fixed clock: the pooled and the alone forecasts compared further down get the same moment, so
// the time cannot make them differ.
const LocalTime NOW{Date{std::chrono::year{2027}, std::chrono::month{1}, std::chrono::day{20}},
                    10, 0, 0};
// Looked up with at(), so a case with a quarter not listed here, such as Q4, throws
// std::out_of_range. The Q1 date falls before the deposit date of 05-Jun-2026 and the Q2 and Q3
// dates after it, which is why a Q2 case can expect the warning about an earlier challan date.
const std::map<std::string, std::string> DEDUCTED{
    {"Q1", "15052026"}, {"Q2", "14082026"}, {"Q3", "16112026"}};

// A challan record quoting deposit `serial` (BSR 0510308, dated 05-Jun-2026) with its tax, and
// the TDS of each of its rows.
struct Challan {
    std::string serial;
    std::string tax;
    std::vector<std::string> rows;
};

// One statement of the run: its name, TAN, form, quarter and challans; `fails` when the run
// cannot forecast it.
struct Given {
    std::string name;
    std::string form;
    std::string quarter;
    std::vector<Challan> challans;
    // The file is still written as a normal statement; run_pool skips analyse for it and tells the
    // chain that it failed.
    bool fails = false;
    std::string tan = "MUMA12345B";
};

// What a statement's forecast gives: its short payments as "amount: reason", what the earlier
// statements drew on its deposits, and texts its warnings must hold.
struct Want {
    std::string name;
    std::vector<std::string> short_payments;
    // A sum over all the deposits the statement quotes: 600 drawn earlier on each of three
    // deposits gives 1800.
    double balance_used = 0;
    std::vector<std::string> warnings = {};
    // When false, the result must have no deposit_pool at all, and balance_used is not compared.
    bool pooled = true;  // forecast with the deductor's other statements
};

std::string statement_of(const Given& g) {
    std::vector<Line> lines{
        test::fh(), test::bh(std::to_string(g.challans.size()), g.form, g.quarter).set(TAN_FIELD,
                                                                                        g.tan)};
    // Both counters run through the whole statement and do not restart at each challan, so the
    // first record of each kind is number 1 and a deposit quoted twice gives two differently
    // numbered records.
    int cd = 0, dd = 0;
    for (const Challan& c : g.challans) {
        // Date and BSR code are the same for all challans here, so the serial alone decides
        // whether two of them quote the same deposit.
        lines.push_back(
            test::cd(++cd, static_cast<int>(c.rows.size()), c.tax, "05062026", "0510308", c.serial));
        for (const std::string& tds : c.rows) {
            const std::string& date = DEDUCTED.at(g.quarter);
            lines.push_back(test::dd(++dd, "AAAPK1234L", "Ravi Kumar", "1009", date, "100000", tds,
                                     tds, date));
        }
    }
    return test::statement(lines);
}

std::string short_payment_text(const ShortPaymentRow& row) {
    return fmt_amount(row.short_payment) + ": " + std::string(row.reason);
}

// The run of `given` by tax year: each statement's Result by name, and the names in the order
// run.
struct PoolRun {
    // A statement marked `fails` has no entry here, though its name is in `order`.
    std::map<std::string, Result> results;
    std::vector<std::string> order;
};

// `given`, `paths` and `shown` share one index, the item; the chain's turns have their own, k, and
// turns()[k].item leads from one to the other. Names must differ within a run, as each is both a
// file name and a key of the results.
PoolRun run_pool(const test::TempDir& dir, const std::vector<Given>& given) {
    std::vector<std::filesystem::path> paths;
    std::vector<std::string> shown;
    for (const Given& g : given) {
        paths.push_back(dir.path / g.name);
        shown.push_back(g.name);
        test::write_file(paths.back(), statement_of(g));
    }
    YearChain chain(paths, shown, true);
    PoolRun run;
    for (std::size_t k = 0; k < chain.turns().size(); ++k) {
        const std::size_t item = chain.turns()[k].item;
        run.order.push_back(shown[item]);
        if (given[item].fails) {
            // A null result with a reason still closes the turn; later statements quote that
            // reason in their warnings.
            chain.done(k, nullptr, "Cannot read the file");
            continue;
        }
        Result result = analyse(paths[item], default_settings(), NOW, no_progress(), chain.part(k));
        // The chain must get the result before the next line moves it away, and before the next
        // turn asks for its part, since that part rests on what this statement drew.
        chain.done(k, &result);
        run.results.emplace(shown[item], std::move(result));
    }
    return run;
}

// Each shortage is the TDS tagged beyond what is left. Deposit 3 of the first case: 1000 less 600
// from Q1 leaves 400, so 250 + 250 is 100 short. In the second case Q1 tags 1200 to 1000, is 200
// short and leaves nothing, so Q2's 300 is short in full; Q2 drew nothing, and Q3 names Q1 alone.
// In the failed case 400 meets the 400 left after 600; counting the failed statement's 300 would
// have made it 300 short.
TEST(DepositPool, EachStatementDrawsOnWhatTheEarlierOnesLeft) {
    // The reason expected when the tagged TDS is above the challan's own tax, whatever was drawn
    // before: 1100 against 1000. With 500 against 1000 the earlier statement is named instead.
    const std::string EXCEEDS = "Deductee TDS tagged to this challan exceeds the challan amount";
    struct Case {
        std::string label;
        std::vector<Given> given;
        // Includes failed statements; some cases list `given` in another order to show that the
        // chain sorts the run.
        std::vector<std::string> order;
        std::vector<Want> want;
    } cases[] = {
        {"Q1 and Q2 of one form: within, exactly at and beyond what is left",
         {{"q3.txt", "140", "Q3",
           {{"2", "1000", {"400"}}, {"3", "1000", {"250", "250"}}, {"4", "1000", {"1100"}}}},
          {"q2.txt", "140", "Q2", {{"1", "1000", {"300"}}}},
          {"q1.txt", "140", "Q1", {{"1", "1000", {"600"}}, {"2", "1000", {"600"}},
                                   {"3", "1000", {"600"}}, {"4", "1000", {"600"}}}}},
         {"q1.txt", "q2.txt", "q3.txt"},
         {{"q1.txt", {}, 0},
          {"q2.txt", {}, 600},
          // Deposit 2 exactly at what is left (400); deposit 3 100 beyond it only because of
          // Q1; deposit 4 beyond its own tax as well.
          {"q3.txt",
           {"100.00: Challan balance already used by q1.txt", "700.00: " + EXCEEDS},
           1800}}},
        {"a statement beyond its tax draws the whole tax; one that drew nothing is not named",
         {{"q1.txt", "140", "Q1", {{"1", "1000", {"1200"}}}},
          {"q2.txt", "140", "Q2", {{"1", "1000", {"300"}}}},
          {"q3.txt", "140", "Q3", {{"1", "1000", {"50"}}}}},
         {"q1.txt", "q2.txt", "q3.txt"},
         {{"q1.txt", {"200.00: " + EXCEEDS}, 0},
          {"q2.txt", {"300.00: Challan balance already used by q1.txt"}, 1000},
          {"q3.txt", {"50.00: Challan balance already used by q1.txt"}, 1000}}},
        {"Form 140 before Form 144 of one quarter; a deposit pays for one form only",
         {{"f144.txt", "144", "Q1", {{"1", "1000", {"500"}}}},
          {"f140.txt", "140", "Q1", {{"1", "1000", {"700"}}}}},
         {"f140.txt", "f144.txt"},
         {{"f140.txt", {}, 0},
          {"f144.txt",
           {"200.00: Challan balance already used by f140.txt"},
           700,
           {"Challan BSR 0510308 / serial 1 / 05062026 is also quoted in f140.txt (Form 140 "
            "(26Q)); a deposit pays for one form only"}}}},
        {"a deposit quoted twice in one statement and again by a later one",
         {{"q1.txt", "140", "Q1", {{"1", "1000", {"600"}}, {"1", "1000", {"300"}}}},
          {"q2.txt", "140", "Q2", {{"1", "1000", {"200"}}}}},
         {"q1.txt", "q2.txt"},
         {{"q1.txt", {}, 0, {"is quoted in 2 challan records; its Rs 1,000.00 is shared"}},
          {"q2.txt",
           {"100.00: Challan balance already used by q1.txt"},
           900,
           {"Challan dated 05-Jun-2026 is earlier than the deductions / quarter it pays for. "
            "Rs 900.00 of it used by q1.txt (Rs 200.00 at risk)"}}}},
        {"a statement that failed is not counted, and the later ones say so",
         {{"a q1.txt", "140", "Q1", {{"1", "1000", {"600"}}}},
          {"b q1.txt", "144", "Q1", {{"1", "1000", {"300"}}}, true},
          {"c q2.txt", "140", "Q2", {{"1", "1000", {"400"}}}}},
         {"a q1.txt", "b q1.txt", "c q2.txt"},
         {{"a q1.txt", {}, 0},
          {"c q2.txt",
           {},
           600,
           {"Form 144 (27Q) Q1 statement b q1.txt could not be forecast (Cannot read the file): "
            "the challan balance it uses is not carried into this forecast"}}}},
        {"an original and a correction of one quarter: neither counted, each says so",
         {{"q1.txt", "140", "Q1", {{"1", "1000", {"600"}}}},
          {"q1 corrected.txt", "140", "Q1", {{"1", "1000", {"600"}}}},
          {"f144.txt", "144", "Q1", {{"1", "1000", {"700"}}}},
          {"q2.txt", "140", "Q2", {{"1", "1000", {"400"}}}}},
         {"q1.txt", "q1 corrected.txt", "f144.txt", "q2.txt"},
         {{"q1.txt", {}, 0, {"this one is forecast alone"}, false},
          {"q1 corrected.txt", {}, 0, {"this one is forecast alone"}, false},
          {"f144.txt",
           {},
           0,
           {"Form 140 (26Q) Q1 is given more than once in this run (q1.txt, q1 corrected.txt): "
            "the challan balance those statements use is not carried into this forecast"}},
          {"q2.txt",
           {"100.00: Challan balance already used by f144.txt"},
           700,
           {"Q1 is given more than once in this run (q1.txt, q1 corrected.txt): its certificate "
            "use, payments and challan balance used are not carried into this forecast",
            "is also quoted in f144.txt (Form 144 (27Q))"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each case, because the cases reuse names such as q1.txt.
        test::TempDir dir;
        const PoolRun run = run_pool(dir, c.given);
        EXPECT_EQ(run.order, c.order);
        for (const Want& w : c.want) {
            SCOPED_TRACE(w.name);
            // at() throws for a statement without a result, so `want` must leave out the failed
            // ones.
            const Result& r = run.results.at(w.name);
            std::vector<std::string> got;
            for (const ShortPaymentRow& row : r.sp) got.push_back(short_payment_text(row));
            // Compares the full list in row order, so an empty list means no short payment may
            // appear.
            EXPECT_EQ(got, w.short_payments);
            // A mismatch here ends the whole test, and the remaining cases are not run.
            ASSERT_EQ(r.deposit_pool.has_value(), w.pooled);
            if (r.deposit_pool) {
                EXPECT_DOUBLE_EQ(r.deposit_pool->balance_used, w.balance_used);
            }
            // Each text need only occur somewhere in one warning; further warnings do not fail the
            // test.
            for (const std::string& text : w.warnings)
                EXPECT_TRUE(std::any_of(r.warnings.begin(), r.warnings.end(),
                                        [&](const WarningRow& x) {
                                            return x.issue.find(text) != std::string::npos;
                                        }))
                    << text;
        }
    }
}

// other.txt quotes serial 1 just as f140.txt does, but under another TAN. If the two were pooled,
// 600 would leave 400 of the 1000 and its 900 would be 500 short. Serials 2 and 3 are tagged
// beyond their own tax (700 against 500, 1200 against 1000), so there are shortages to compare as
// well.
TEST(DepositPool, StatementsSharingNothingAreForecastAsAlone) {
    test::TempDir dir;
    const std::vector<Given> given{
        {"f140.txt", "140", "Q1", {{"1", "1000", {"600"}}, {"2", "500", {"700"}}}},
        {"f144.txt", "144", "Q1", {{"3", "1000", {"1200"}}}},
        {"other.txt", "144", "Q1", {{"1", "1000", {"900"}}}, false, "DELB67890C"}};
    // Not const, because the loop resets deposit_pool inside the stored results.
    PoolRun run = run_pool(dir, given);
    for (const Given& g : given) {
        SCOPED_TRACE(g.name);
        Result& pooled = run.results.at(g.name);
        // What the run says of the statements taken together is all that differs.
        EXPECT_EQ(pooled.deposit_pool.has_value(), g.tan == "MUMA12345B");
        if (pooled.deposit_pool) {
            EXPECT_EQ(pooled.deposit_pool->balance_used, 0);
            // The other statement of the same TAN is named even though nothing was drawn from a
            // shared deposit; other.txt is not.
            EXPECT_EQ(pooled.deposit_pool->others,
                      std::vector<std::string>{g.name == "f140.txt" ? "f144.txt" : "f140.txt"});
        }
        // Must come after the checks above and before the dump, since a forecast made alone has no
        // pool to match.
        pooled.deposit_pool.reset();
        // Reads the same file again without a chain part, so the folder has to outlive the loop.
        const Result alone = analyse(dir.path / g.name, default_settings(), NOW);
        EXPECT_EQ(test::dump_result(pooled), test::dump_result(alone));
    }
}

}  // namespace
}  // namespace corvantis

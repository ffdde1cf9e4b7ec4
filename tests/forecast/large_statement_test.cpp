// A statement large enough that its lines are read and its forecast's passes run on two threads
// gives what the same rows give read and forecast on one: small statements take one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "forecast/result.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::Line;

// A challan `no` of `rows` deductee rows numbered from `first`, each with a PAN of its own (so
// that no threshold or comparison joins rows of two challans), a few with faults of each kind.
std::vector<Line> challan_block(int no, int first, int rows) {
    std::vector<Line> block;
    std::vector<Line> dds;
    long tax = 0;
    for (int i = first; i < first + rows; ++i) {
        char pan[16];
        std::snprintf(pan, sizeof pan, "ZQXPA%04dM", i);
        const bool no_pan = i % 7 == 0, short_tds = i % 5 == 0, late = i % 11 == 0;
        const long amount = 40000 + 10 * (i % 97);
        const long tds = short_tds ? amount / 20 : amount / 10;
        tax += tds;
        dds.push_back(test::dd(i, no_pan ? "PANNOTAVBL" : pan, "PAYEE " + std::to_string(i), "1009",
                               "05052026", std::to_string(amount), std::to_string(tds), "",
                               late ? "20062026" : ""));
    }
    block.push_back(test::cd(no, rows, std::to_string(tax), "05062026", "0510308",
                             std::to_string(10000 + no)));
    block.insert(block.end(), dds.begin(), dds.end());
    return block;
}

// The rows of a Result's row lists, one text each, in order.
std::vector<std::string> row_lists(const Result& r) {
    std::vector<std::string> out;
    for (const auto& s : r.sd)
        out.push_back("sd " + std::string(s.row->pan()) + " " + std::to_string(s.short_deduction) +
                      " " + std::to_string(s.interest) + " " + std::string(s.category));
    for (const auto& p : r.pan_err)
        out.push_back("pan " + std::to_string(p.row->no) + " " + std::string(p.issue));
    for (const auto& l : r.late_ded)
        out.push_back("late " + std::string(l.row->pan()) + " " + std::to_string(l.months) + " " +
                      std::to_string(l.interest));
    for (const auto& s : r.sp)
        out.push_back("sp " + std::to_string(s.cd) + " " + std::to_string(s.short_payment));
    for (const auto& l : r.late_pay)
        out.push_back("late pay " + std::to_string(l.cd) + " " + std::to_string(l.interest_due));
    return out;
}

TEST(LargeStatement, TwoThreadsGiveWhatOneGives) {
    constexpr int CHALLANS = 3, ROWS = 3000;  // 9,000 rows together, 3,000 alone
    std::vector<Line> whole{test::fh(), test::bh(std::to_string(CHALLANS))};
    std::vector<std::string> expected;
    for (int c = 1; c <= CHALLANS; ++c) {
        const std::vector<Line> block = challan_block(c, 1 + (c - 1) * ROWS, ROWS);
        whole.insert(whole.end(), block.begin(), block.end());
        std::vector<Line> alone{test::fh(), test::bh("1")};
        alone.insert(alone.end(), block.begin(), block.end());
        const Result part = test::forecast_text(test::statement(alone));
        ASSERT_EQ(part.deductee_count, static_cast<std::size_t>(ROWS));
        for (std::string& row : row_lists(part)) expected.push_back(std::move(row));
    }
    const Result together = test::forecast_text(test::statement(whole));
    ASSERT_EQ(together.deductee_count, static_cast<std::size_t>(CHALLANS * ROWS));
    std::vector<std::string> got = row_lists(together);
    // Each list's rows come in file order, so the parts' rows, list by list, are the whole's.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_FALSE(got.empty());
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace corvantis

// Two deductors' statements of both forms and three quarters drawing on shared deposits, run by
// tax year through the program among an unrelated statement: each statement's figures are those
// of the same statement forecast alone with each deposit's tax reduced by what the deductor's
// earlier statements drew on it, and the unrelated statement's report is that of a run alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>

#include "report/workbook_reader.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::run_program;
using test::TempDir;
using test::write_file;
namespace fs = std::filesystem;

constexpr std::size_t TAN_FIELD = 12;
const std::map<std::string, std::string> DEDUCTED{
    {"Q1", "15052026"}, {"Q2", "14082026"}, {"Q3", "16112026"}};

// One statement: whose, which form and quarter, and per deposit (its challan serial) the TDS of
// its rows.
struct Generated {
    std::string name;
    std::string tan;
    std::string form;
    std::string quarter;
    std::vector<std::pair<std::string, std::vector<int>>> deposits;
};

// Every deposit is of Rs 5,000, paid on 05-Jun-2026 at BSR 0510308.
constexpr int DEPOSIT_TAX = 5000;

// The statement's text, each deposit's tax as `tax` gives it.
std::string text_of(const Generated& g, const std::map<std::string, int>& tax) {
    std::vector<test::Line> lines{
        test::fh(),
        test::bh(std::to_string(g.deposits.size()), g.form, g.quarter).set(TAN_FIELD, g.tan)};
    int cd = 0, dd = 0;
    for (const auto& [serial, rows] : g.deposits) {
        lines.push_back(test::cd(++cd, static_cast<int>(rows.size()),
                                 std::to_string(tax.at(serial)), "05062026", "0510308", serial));
        const std::string& date = DEDUCTED.at(g.quarter);
        for (const int tds : rows)
            lines.push_back(test::dd(++dd, "AAAPK1234L", "Ravi Kumar", "1009", date, "100000",
                                     std::to_string(tds), std::to_string(tds), date));
    }
    return test::statement(lines);
}

// A deductor's six statements (Forms 140 and 144, Q1 to Q3), each quoting two of its three
// deposits with one to three rows of Rs 500 to Rs 2,500, drawn from a fixed seed.
std::vector<Generated> deductor_statements(const std::string& prefix, const std::string& tan,
                                           std::uint32_t seed) {
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % n;
    };
    std::vector<Generated> out;
    for (const std::string quarter : {"Q1", "Q2", "Q3"}) {
        for (const std::string form : {"140", "144"}) {
            Generated g{prefix + "_" + form + "_" + quarter + ".txt", tan, form, quarter, {}};
            const std::uint32_t skip = next(3);
            for (std::uint32_t d = 0; d < 3; ++d) {
                if (d == skip) continue;
                std::vector<int> rows(1 + next(3));
                for (int& tds : rows) tds = 500 + 50 * static_cast<int>(next(41));
                g.deposits.emplace_back(prefix + std::to_string(d + 1), std::move(rows));
            }
            out.push_back(std::move(g));
        }
    }
    return out;
}

// What the deductor's earlier statements drew on each deposit of each statement, the statements
// taken in filing order (they are generated in it): the balance left is the deposit's tax less
// all earlier draws, and a statement draws what its rows tag, up to that balance.
std::map<std::string, std::map<std::string, int>> used_before(const std::vector<Generated>& all) {
    std::map<std::string, std::map<std::string, int>> used;  // statement, deposit: C
    std::map<std::pair<std::string, std::string>, int> drawn;  // TAN, deposit
    for (const Generated& g : all) {
        for (const auto& [serial, rows] : g.deposits) {
            int& so_far = drawn[{g.tan, serial}];
            used[g.name][serial] = so_far;
            int tagged = 0;
            for (const int tds : rows) tagged += tds;
            so_far += std::min(std::max(DEPOSIT_TAX - so_far, 0), tagged);
        }
    }
    return used;
}

std::vector<nlohmann::json> json_lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

const char* const FIGURES[] = {"short_deduction",       "short_deduction_interest",
                               "short_payment",         "short_payment_interest",
                               "late_deduction_interest", "late_payment_interest",
                               "late_filing_fee",       "net_payable"};

TEST(DepositPoolRun, EachFigureIsTheStatementsWithItsDepositsReducedByWhatWasUsed) {
    TempDir dir;
    const fs::path program = test::copy_program(dir.path);
    std::vector<Generated> all = deductor_statements("a", "MUMA12345B", 27);
    for (Generated& g : deductor_statements("b", "DELB67890C", 1234)) all.push_back(std::move(g));
    // The unrelated statement quotes a deposit of deductor a's numbering: another TAN, another
    // deposit.
    const Generated unrelated{"u.txt", "PUNC11111D", "140", "Q2", {{"a1", {4000, 2000}}}};
    const std::map<std::string, int> full{{"a1", DEPOSIT_TAX}, {"a2", DEPOSIT_TAX},
                                          {"a3", DEPOSIT_TAX}, {"b1", DEPOSIT_TAX},
                                          {"b2", DEPOSIT_TAX}, {"b3", DEPOSIT_TAX}};
    for (const Generated& g : all) write_file(dir.path / g.name, text_of(g, full));
    write_file(dir.path / unrelated.name, text_of(unrelated, full));
    const auto used = used_before(all);

    // Given newest first, the unrelated statement among them.
    std::vector<std::string> args{"--tax-year", "--json"};
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        args.push_back(it->name);
        if (it->name == "b_144_Q1.txt") args.push_back(unrelated.name);
    }
    const auto pooled = run_program(program, args, dir.path);
    ASSERT_EQ(pooled.status, 0) << pooled.err;
    const std::vector<nlohmann::json> lines = json_lines(pooled.out);
    ASSERT_EQ(lines.size(), all.size() + 1);

    // Each deductor runs in filing order where its first statement was given: b's first.
    std::vector<std::string> order;
    for (const auto& j : lines) order.push_back(j["statement"]);
    std::vector<std::string> want_order;
    for (const std::string prefix : {"b", "a"})
        for (const Generated& g : all)
            if (g.name[0] == prefix[0]) want_order.push_back(g.name);
    want_order.insert(want_order.begin() + 6, unrelated.name);
    EXPECT_EQ(order, want_order);

    // The same statements with each deposit's tax reduced by what was used before, run alone.
    const fs::path reduced = dir.path / "reduced";
    fs::create_directory(reduced);
    const fs::path reduced_program = test::copy_program(reduced);
    std::vector<std::string> alone_args{"--json"};
    double any_used = 0;
    for (const Generated& g : all) {
        std::map<std::string, int> tax = full;
        for (const auto& [serial, c] : used.at(g.name)) {
            tax[serial] = std::max(DEPOSIT_TAX - c, 0);
            any_used += c;
        }
        write_file(reduced / g.name, text_of(g, tax));
        alone_args.push_back(g.name);
    }
    ASSERT_GT(any_used, 0);
    const auto alone = run_program(reduced_program, alone_args, reduced);
    ASSERT_EQ(alone.status, 0) << alone.err;
    std::map<std::string, nlohmann::json> by_name;
    for (const auto& j : json_lines(alone.out)) by_name[j["statement"]] = j;

    std::size_t short_by_pool = 0;
    for (const auto& j : lines) {
        const std::string name = j["statement"];
        SCOPED_TRACE(name);
        if (name == unrelated.name) {
            EXPECT_FALSE(j.contains("challan_balance_used"));
            continue;
        }
        const nlohmann::json& want = by_name.at(name);
        for (const char* figure : FIGURES) EXPECT_EQ(j[figure], want[figure]) << figure;
        EXPECT_EQ(j["warnings"]["high"], want["warnings"]["high"]);
        double c = 0;
        for (const auto& [serial, amount] : used.at(name)) c += amount;
        EXPECT_EQ(j["challan_balance_used"].get<double>(), c);
        short_by_pool += j["short_payment"].get<double>() > 0 && c > 0;
    }
    EXPECT_GT(short_by_pool, 0u);

    // The unrelated statement alone gives the same report.
    const fs::path u_report = dir.path / "u_PUNC11111D_140_Q2_Corvantis.xlsx";
    fs::copy_file(u_report, dir.path / "u_pooled.xlsx");
    ASSERT_EQ(run_program(program, {"u.txt"}, dir.path).status, 0);
    if (!test::have_xml_tools()) GTEST_SKIP() << "unzip or xmllint missing";
    int masked = 0;
    EXPECT_EQ(test::masked_parts(u_report, masked),
              test::masked_parts(dir.path / "u_pooled.xlsx", masked));

    // A later statement says what it was taken with and what it drew on.
    const fs::path a_q2 = dir.path / "a_140_Q2_MUMA12345B_140_Q2_Corvantis.xlsx";
    // The Summary and the Short Payment sheet, the first and the fourth.
    const std::string strings = test::xlsx_part(a_q2, "xl/worksheets/sheet1.xml") +
                                test::xlsx_part(a_q2, "xl/worksheets/sheet4.xml");
    for (const char* text :
         {"Challan balance used in other statements is checked against the statements of this "
          "TAN taken with it in this run (a_140_Q1.txt, a_144_Q1.txt, a_144_Q2.txt, a_140_Q3.txt, "
          "a_144_Q3.txt)",
          "- Challan balance: this forecast draws on the deposits after the statements of the "
          "same TAN forecast before it in this run: a_140_Q1.txt, a_144_Q1.txt. Balance already "
          "used: BSR 0510308 / serial a",
          "after what the statements of this TAN forecast before it in this run drew on the "
          "deposit"})
        EXPECT_NE(strings.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace corvantis

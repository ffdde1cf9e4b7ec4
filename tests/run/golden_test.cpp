// Golden files: every bundled statement (the examples and the test samples) is forecast with the
// built-in settings at a fixed moment, and the whole Result, dumped as text, must equal the
// file committed under tests/run/golden/. So must a deductor's quarters forecast by tax year
// (tax_year_chain.txt) and the portfolio's rows for all of them and a statement that failed
// (portfolio_rows.txt). Each list of a file begins with a line naming its columns. After a
// change that is meant to alter a forecast, rewrite them with
//     CORVANTIS_REWRITE_GOLDEN=1 ctest -R Golden
// and review the difference in version control before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf8_path.hpp"
#include "batch/statement_outcome.hpp"
#include "batch/year_chain.hpp"
#include "forecast/analyse.hpp"
#include "run/report_name.hpp"
#include "settings/load_settings.hpp"
#include "statement/parse_file.hpp"
#include "support/result_dump.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

namespace fs = std::filesystem;

// The moment every golden forecast is made at: it dates the header block and stands in for a
// filing date that a statement leaves open.
constexpr LocalTime GOLDEN_NOW{Date{std::chrono::year{2026} / 12 / 16}, 10, 30, 0};

fs::path golden_file(const std::string& statement) {
    return test::source_dir() / "tests/run/golden" / (path_of_utf8(statement).stem() += ".txt");
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Compares `dump` with the golden file `expected_file`, line by line, or rewrites the file when
// CORVANTIS_REWRITE_GOLDEN is set.
void expect_golden(const fs::path& expected_file, const std::string& dump) {
    if (const char* rewrite = std::getenv("CORVANTIS_REWRITE_GOLDEN"); rewrite && *rewrite) {
        test::write_file(expected_file, dump);
        GTEST_SKIP() << "rewrote " << utf8_of_path(expected_file);
    }
    ASSERT_TRUE(fs::exists(expected_file))
        << utf8_of_path(expected_file) << " is missing; write it with CORVANTIS_REWRITE_GOLDEN=1";
    const std::vector<std::string> want = lines_of(test::read_file(expected_file));
    const std::vector<std::string> got = lines_of(dump);
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "(end of file)";
        const std::string g = i < got.size() ? got[i] : "(end of dump)";
        ASSERT_EQ(g, w) << utf8_of_path(expected_file) << " line " << i + 1;
    }
}

// A bundled statement forecast at the golden moment. The path as the header shows it is the one
// relative to the source folder, the same on every machine.
Result golden_forecast(const std::string& statement) {
    return analyse_records(parse_file(test::source_dir() / path_of_utf8(statement)), statement,
                           default_settings(), GOLDEN_NOW);
}

// Its outcome in a run, its report named beside it.
StatementOutcome golden_outcome(const std::string& statement, Result& result) {
    RunOutput output;
    output.report_path = output_path(path_of_utf8(statement), result, GOLDEN_NOW);
    output.totals = report_totals(result);
    output.result = std::move(result);
    StatementOutcome outcome = forecast_outcome(statement, output);
    result = std::move(output.result);
    return outcome;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, ResultEqualsTheCommittedDump) {
    const std::string& statement = GetParam();
    expect_golden(golden_file(statement), test::dump_result(golden_forecast(statement)));
}

// Deductor MUMA12345B's first three quarters, given out of order: a certificate (0.5% up to
// Rs 1,00,000) used up over the year, and one PAN paid without TDS within the annual threshold
// of section 1027 each quarter but beyond it over the year.
const std::vector<std::pair<std::string, std::string>> CHAIN_STATEMENTS{
    {"chain_q3.txt", "Q3"}, {"chain_q1.txt", "Q1"}, {"chain_q2.txt", "Q2"}};
const std::map<std::string, std::vector<std::string>> CHAIN_ROWS{  // certificate amount, other
    {"Q1", {"70000", "30000"}},
    {"Q2", {"50000", "25000"}},
    {"Q3", {"10000", "5000"}}};
// Each quarter's payment, challan and file dates.
const std::map<std::string, std::array<std::string, 3>> DATES{
    {"Q1", {"15052026", "05062026", "20072026"}},
    {"Q2", {"14082026", "05092026", "20102026"}},
    {"Q3", {"16112026", "05122026", "20012027"}}};

std::string chain_statement(const std::string& quarter) {
    constexpr std::size_t REMARK = 31, CERT = 32;
    const std::vector<std::string>& amounts = CHAIN_ROWS.at(quarter);
    const auto& [paid, deposited, filed] = DATES.at(quarter);
    char tds[32];  // deducted at the certificate's rate
    std::snprintf(tds, sizeof tds, "%.2f", std::stod(amounts[0]) * 0.005);
    return test::statement(
        {test::fh(filed), test::bh("1", "140", quarter), test::cd(1, 2, tds, deposited),
         test::dd(1, "ABCCE1234F", "Certified Co", "1024", paid, amounts[0], tds)
             .set(REMARK, "A")
             .set(CERT, "LDC1"),
         test::dd(2, "ABCPE1234F", "Asha Rao", "1027", paid, amounts[1], "0")});
}

// The chain's statements forecast by tax year, in the order the run takes them, with their
// tax-year groups.
std::vector<StatementOutcome> forecast_chain(std::vector<Result>& results) {
    test::TempDir dir;
    std::vector<fs::path> paths;
    std::vector<std::string> shown;
    for (const auto& [name, quarter] : CHAIN_STATEMENTS) {
        test::write_file(dir.path / name, chain_statement(quarter));
        paths.push_back(dir.path / name);
        shown.push_back(name);
    }
    const Settings settings =
        test::settings_with(R"({"certificates": {"LDC1": {"rate": 0.5, "limit": 100000}}})");
    YearChain chain(paths, shown, true);
    std::vector<StatementOutcome> outcomes;
    for (std::size_t k = 0; k < chain.turns().size(); ++k) {
        const YearTurn& turn = chain.turns()[k];
        Result result = analyse_records(parse_file(paths[turn.item]), shown[turn.item], settings,
                                        GOLDEN_NOW, no_progress(), chain.part(k));
        chain.done(k, &result);
        outcomes.push_back(golden_outcome(shown[turn.item], result));
        outcomes.back().year_group = turn.mark;
        results.push_back(std::move(result));
    }
    return outcomes;
}

TEST(GoldenTaxYear, ChainEqualsTheCommittedDump) {
    std::vector<Result> results;
    const std::vector<StatementOutcome> outcomes = forecast_chain(results);
    std::string dump;
    for (std::size_t k = 0; k < outcomes.size(); ++k)
        dump += test::dump_statement(outcomes[k].statement, outcomes[k].year_group) +
                test::dump_result(results[k]);
    expect_golden(test::source_dir() / "tests/run/golden/tax_year_chain.txt", dump);
}

TEST(GoldenPortfolio, RowsEqualTheCommittedDump) {
    std::vector<StatementOutcome> outcomes;
    for (const std::string& statement : test::bundled_statements()) {
        Result result = golden_forecast(statement);
        outcomes.push_back(golden_outcome(statement, result));
    }
    outcomes.push_back(failed_outcome("missing.txt", "Cannot read the file: No such file"));
    std::vector<Result> results;
    for (StatementOutcome& o : forecast_chain(results)) outcomes.push_back(std::move(o));
    expect_golden(test::source_dir() / "tests/run/golden/portfolio_rows.txt",
                  test::dump_portfolio(outcomes));
}

std::string test_name(const testing::TestParamInfo<std::string>& info) {
    std::string name = utf8_of_path(path_of_utf8(info.param).stem());
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Statements, Golden, testing::ValuesIn(test::bundled_statements()), test_name);

}  // namespace
}  // namespace corvantis

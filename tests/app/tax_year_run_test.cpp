// A quarter-end run taken by tax year, end to end through the program: two deductors' quarters
// given out of order among an unrelated statement, certificates and an annual threshold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <sstream>

#include "report/workbook_reader.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::bh;
using test::cd;
using test::dd;
using test::fh;
using test::Line;
using test::run_program;
using test::TempDir;
using test::write_file;
namespace fs = std::filesystem;

constexpr std::size_t TAN = 12, REMARK = 31, CERT = 32;

const std::map<std::string, std::string> PAY_DATE{
    {"Q1", "15052026"}, {"Q2", "14082026"}, {"Q3", "16112026"}, {"Q4", "15022027"}};

// A row under certificate LDC1 (section 1024, 2% by the Act) at the certificate's 0.5%.
Line cert_row(const std::string& quarter, const std::string& amount, const std::string& tds) {
    return dd(0, "ABCCE1234F", "Certified Co", "1024", PAY_DATE.at(quarter), amount, tds)
        .set(REMARK, "A")
        .set(CERT, "LDC1");
}

// A row of section 1027 (annual threshold Rs 50,000) without TDS.
Line no_tds_row(const std::string& quarter, const std::string& amount) {
    return dd(0, "ABCPE1234F", "Asha Rao", "1027", PAY_DATE.at(quarter), amount, "0");
}

std::string statement_of(const std::string& tan, const std::string& quarter,
                         std::vector<Line> rows) {
    std::vector<Line> lines{fh("20072026"), bh("1", "140", quarter).set(TAN, tan),
                            cd(1, static_cast<int>(rows.size()), "0")};
    int serial = 0;
    for (Line& r : rows) lines.push_back(r.set(3, std::to_string(++serial)));
    return test::statement(lines);
}

std::vector<nlohmann::json> json_lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(TaxYearRun, QuartersChainedInOrderAndAnUnrelatedStatementUntouched) {
    TempDir dir;
    const fs::path program = test::copy_program(dir.path);
    write_file(dir.path / "corvantis_config.json",
               R"({"certificates": {"LDC1": {"rate": 0.5, "limit": 100000}}})");
    // Deductor A uses up its certificate over the year: 70,000 in Q1, 50,000 in Q2 (30,000
    // within the limit), 10,000 in Q3 and Q4 (beyond it). Each row deducted at 0.5%.
    write_file(dir.path / "a_q1.txt",
               statement_of("MUMA12345B", "Q1", {cert_row("Q1", "70000", "350")}));
    write_file(dir.path / "a_q2.txt",
               statement_of("MUMA12345B", "Q2", {cert_row("Q2", "50000", "250")}));
    write_file(dir.path / "a_q3.txt",
               statement_of("MUMA12345B", "Q3", {cert_row("Q3", "10000", "50")}));
    write_file(dir.path / "a_q4.txt",
               statement_of("MUMA12345B", "Q4", {cert_row("Q4", "10000", "50")}));
    // Deductor B pays one PAN 30,000 and 25,000 without TDS: within the threshold each quarter,
    // beyond it over the year.
    write_file(dir.path / "b_q1.txt",
               statement_of("DELB67890C", "Q1", {no_tds_row("Q1", "30000")}));
    write_file(dir.path / "b_q2.txt",
               statement_of("DELB67890C", "Q2", {no_tds_row("Q2", "25000")}));
    write_file(dir.path / "u.txt",
               statement_of("PUNC11111D", "Q1",
                            {cert_row("Q1", "60000", "300"), no_tds_row("Q1", "1000")}));
    const std::vector<std::string> order{"a_q3.txt", "b_q2.txt", "a_q1.txt", "u.txt",
                                         "a_q4.txt", "b_q1.txt", "a_q2.txt"};

    // The unrelated statement alone first; its report is kept for comparison.
    ASSERT_EQ(run_program(program, {"u.txt"}, dir.path).status, 0);
    const fs::path u_report = dir.path / "u_PUNC11111D_140_Q1_Corvantis.xlsx";
    fs::copy_file(u_report, dir.path / "u_alone.xlsx");

    // Without the option every statement stands alone, in the order given.
    std::vector<std::string> args{"--json"};
    args.insert(args.end(), order.begin(), order.end());
    const auto plain = run_program(program, args, dir.path);
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::map<std::string, nlohmann::json> alone;
    for (const auto& j : json_lines(plain.out)) {
        EXPECT_FALSE(j.contains("tax_year_group"));
        alone[j["statement"]] = j;
    }
    EXPECT_EQ(alone["a_q2.txt"]["short_deduction"], 0);

    args = {"--tax-year", "--json", "--portfolio", "year.xlsx"};
    args.insert(args.end(), order.begin(), order.end());
    const auto year = run_program(program, args, dir.path);
    ASSERT_EQ(year.status, 0) << year.err;
    const auto lines = json_lines(year.out);
    ASSERT_EQ(lines.size(), 7u);
    // A's group stands where its first statement (a_q3) was given, B's where b_q2 was.
    std::vector<std::string> got;
    for (const auto& j : lines) got.push_back(j["statement"]);
    EXPECT_EQ(got, (std::vector<std::string>{"a_q1.txt", "a_q2.txt", "a_q3.txt", "a_q4.txt",
                                             "b_q1.txt", "b_q2.txt", "u.txt"}));
    std::map<std::string, nlohmann::json> by;
    for (const auto& j : lines) by[j["statement"]] = j;

    // A: Q2 has 30,000 within the limit (150.00) and 20,000 at 2% (400.00) against 250
    // deducted; Q3 and Q4 are wholly beyond it: 200.00 against 50 each.
    EXPECT_EQ(by["a_q1.txt"]["short_deduction"], 0);
    EXPECT_EQ(by["a_q2.txt"]["short_deduction"], 300);
    EXPECT_EQ(by["a_q3.txt"]["short_deduction"], 150);
    EXPECT_EQ(by["a_q4.txt"]["short_deduction"], 150);
    EXPECT_EQ(by["a_q2.txt"]["tax_year_group"], "Group 1: Q2, 2 of 4");
    // B: the year's payments cross the threshold in Q2: one more Medium warning there.
    EXPECT_EQ(by["b_q2.txt"]["warnings"]["medium"].get<int>(),
              alone["b_q2.txt"]["warnings"]["medium"].get<int>() + 1);
    EXPECT_EQ(by["b_q2.txt"]["short_deduction"], 0);
    EXPECT_EQ(by["b_q2.txt"]["tax_year_group"], "Group 2: Q2, 2 of 2");
    // The unrelated statement: the same figures, no group, the same report.
    EXPECT_FALSE(by["u.txt"].contains("tax_year_group"));
    nlohmann::json u = by["u.txt"], u_alone = alone["u.txt"];
    EXPECT_EQ(u, u_alone);

    if (!test::have_xml_tools()) GTEST_SKIP() << "unzip or xmllint missing";
    int masked = 0;
    EXPECT_EQ(test::masked_parts(u_report, masked),
              test::masked_parts(dir.path / "u_alone.xlsx", masked));
    // A's Q2 report names what it drew on; the portfolio marks the groups.
    const std::string q2_strings = test::xlsx_part(
        dir.path / "a_q2_MUMA12345B_140_Q2_Corvantis.xlsx", "xl/worksheets/sheet1.xml");
    EXPECT_NE(q2_strings.find("- Tax year: this forecast draws on the earlier quarters of the "
                              "same TAN, form and year in this run: Q1 (a_q1.txt). Certificate "
                              "use carried into consumed_before: LDC1 Rs 70,000.00."),
              std::string::npos);
    const std::string portfolio = test::xlsx_part(dir.path / "year.xlsx", "xl/sharedStrings.xml");
    for (const char* mark : {"Tax-year group", "Group 1: Q1, 1 of 4", "Group 2: Q2, 2 of 2"})
        EXPECT_NE(portfolio.find(mark), std::string::npos) << mark;
}

}  // namespace
}  // namespace corvantis

// The program as a user runs it: batch mode, errors, options, report names and totals.
#include <gtest/gtest.h>

#include <fstream>

#include "app/command_line.hpp"
#include "run/report_totals.hpp"
#include "run/run.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::bh;
using test::cd;
using test::dd;
using test::fh;
using test::run_program;
using test::statement;
using test::TempDir;
using test::write_file;

const std::filesystem::path EXE = CORVANTIS_EXE;
const std::string SEPARATOR(70, '-');

// 100 is deducted on 1000 and the challan deposits the same 100, so each amount and count in the
// summary is zero and a test can compare the output word for word.
std::string clean_statement() {
    return statement({fh("20072026"), bh("1"), cd(1, 1, "100.00"),
                      dd(1, "ZQXPA1003M", "ASHA RAO", "1027", "05052026", "1000", "100")});
}

TEST(Batch, PrintsTheSummaryOfEveryStatementInOrder) {
    TempDir dir;
    write_file(dir.path / "Q1 stmt.txt", clean_statement());
    write_file(dir.path / "stmt.v2.txt", clean_statement());
    auto outcome = run_program(EXE, {"Q1 stmt.txt", "stmt.v2.txt"}, dir.path);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // Only the last extension is dropped from the statement's name: "stmt.v2.txt" keeps its
    // "stmt.v2". The paths are absolute, as the program prints them, although the arguments are
    // relative.
    const std::string first_report =
        (dir.path / "Q1 stmt_MUMA12345B_140_Q1_Corvantis.xlsx").string();
    const std::string second_report =
        (dir.path / "stmt.v2_MUMA12345B_140_Q1_Corvantis.xlsx").string();
    EXPECT_TRUE(std::filesystem::exists(first_report));
    EXPECT_TRUE(std::filesystem::exists(second_report));
    const std::string summary =
        "Test Traders Pvt Ltd (MUMA12345B) - Form 140 (26Q) Q1\n"
        "\n"
        "Short deduction: Rs 0.00 (0 rows)\n"
        "Short payment: Rs 0.00 (0 challans)\n"
        "Interest on late payment short: Rs 0\n"
        "Interest on late deduction: Rs 0\n"
        "Late filing fee: Rs 0\n"
        "PAN error rows: 0\n"
        "High-severity warnings: 0\n"
        "\n"
        "Report: ";
    // The whole output is compared, so the space before the newline after each report path counts,
    // and so does the line of 70 dashes that closes every statement, the last one included.
    EXPECT_EQ(outcome.out, summary + first_report + " \n" + SEPARATOR + "\n" + summary +
                               second_report + " \n" + SEPARATOR + "\n");
}

TEST(Batch, StopsAtTheFirstFailingFileAndKeepsEarlierReports) {
    TempDir dir;
    write_file(dir.path / "good.txt", clean_statement());
    write_file(dir.path / "bad.txt", "hello\n");
    write_file(dir.path / "later.txt", clean_statement());
    // The bad file stands between two good ones, so one run shows both halves of the rule: the
    // report before it stays and the statement after it is not read.
    auto outcome = run_program(EXE, {"good.txt", "bad.txt", "later.txt"}, dir.path);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "corvantis: bad.txt: This does not look like an eTDS statement text file "
              "(FH/BH record missing).\n");
    EXPECT_NE(outcome.out.find("good_MUMA12345B"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.path / "good_MUMA12345B_140_Q1_Corvantis.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "later_MUMA12345B_140_Q1_Corvantis.xlsx"));

    outcome = run_program(EXE, {"missing.txt"}, dir.path);
    EXPECT_EQ(outcome.status, 1);
    // Only the start is compared here, up to the file's name; the reason that follows is left
    // open.
    EXPECT_EQ(outcome.err.rfind("corvantis: missing.txt: ", 0), 0u) << outcome.err;
}

TEST(Batch, RunningAStatementAgainOverwritesItsReport) {
    TempDir dir;
    write_file(dir.path / "s.txt", clean_statement());
    ASSERT_EQ(run_program(EXE, {"s.txt"}, dir.path).status, 0);
    const std::filesystem::path report = dir.path / "s_MUMA12345B_140_Q1_Corvantis.xlsx";
    // The first report is replaced with a known text, so finding anything else there afterwards
    // proves that the second run wrote the file again.
    write_file(report, "an old report");
    auto outcome = run_program(EXE, {"s.txt"}, dir.path);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(test::read_file(report), "an old report");
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2u);  // the statement and its one report, no time-stamped copy
}

TEST(Batch, SettingsErrorEndsTheRunBeforeAnyStatement) {
    // The settings file lives beside the program: run a copy of it in a folder of its own.
    TempDir dir;
    const std::filesystem::path program = test::copy_program(dir.path);
    // The value is valid JSON but a number where an object of sections belongs, so the file parses
    // and is refused for its content.
    write_file(dir.path / "corvantis_config.json", "{\"sections\": 5}");
    write_file(dir.path / "good.txt", clean_statement());
    auto outcome = run_program(program, {"good.txt"}, dir.path);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err.rfind("corvantis: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find("corvantis_config.json: "), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("sections"), std::string::npos) << outcome.err;
    // The statement is a good one, so empty output and no report show that the run ended before
    // reaching it.
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "good_MUMA12345B_140_Q1_Corvantis.xlsx"));
}

TEST(Options, HelpVersionDashDashAndUnknownOptions) {
    TempDir dir;
    auto outcome = run_program(EXE, {"--version"}, dir.path);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "Corvantis 2.0 (09-Oct-2026)\n");

    outcome = run_program(EXE, {"--help"}, dir.path);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("Usage: corvantis"), std::string::npos);
    EXPECT_NE(outcome.out.find("corvantis_config.json"), std::string::npos);
    EXPECT_NE(outcome.out.find("Exit status"), std::string::npos);

    outcome = run_program(EXE, {"--frobnicate", "x.txt"}, dir.path);
    // A mistake on the command line ends with status 2, while a statement or settings file that
    // fails ends with 1. Scripts can tell the two apart.
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("'--frobnicate'"), std::string::npos);
    EXPECT_EQ(outcome.out, "");

    // The name starts with a dash and would be read as an option. After "--" every argument is a
    // path.
    write_file(dir.path / "-odd.txt", clean_statement());
    outcome = run_program(EXE, {"--", "-odd.txt"}, dir.path);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path / "-odd_MUMA12345B_140_Q1_Corvantis.xlsx"));
}

TEST(CommandLine, ReadsModes) {
    using Mode = CommandLine::Mode;
    // No arguments open the window. --version wins over a path given before it, though the path is
    // still recorded. An unknown option wins over a --help that follows it, and a single "-"
    // counts as a path.
    struct Case {
        std::vector<std::string> args;
        Mode mode;
        std::vector<std::string> paths;
    } cases[] = {
        {{}, Mode::Window, {}},
        {{"a.txt", "b.txt"}, Mode::Batch, {"a.txt", "b.txt"}},
        {{"--", "--help"}, Mode::Batch, {"--help"}},
        {{"a.txt", "--version"}, Mode::Version, {"a.txt"}},
        {{"-x", "--help"}, Mode::BadOption, {}},
        {{"-"}, Mode::Batch, {"-"}},
    };
    for (const Case& c : cases) {
        CommandLine line = read_command_line(c.args);
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.paths, c.paths);
    }
}

// Fills only the three identity fields that the report names in these tests are built from; the
// rest of the result keeps its defaults.
Result result_with_identity(const std::string& tan, const std::string& form,
                            const std::string& quarter) {
    Result r;
    r.identity.tan = tan;
    r.identity.form = form;
    r.identity.quarter = quarter;
    return r;
}

// A fixed time, so no test depends on the clock. It appears in none of the names expected below,
// which use the plain form without a time stamp. The year must be a chrono::year for the slashes
// to build a date and not divide numbers.
constexpr LocalTime NOON{Date{std::chrono::year{2026} / 12 / 16}, 12, 0, 0};

TEST(ReportName, BesideTheStatementWithBaseTanFormAndQuarter) {
    TempDir dir;
    Result r = result_with_identity("ABCD12345E", "140", "Q1");
    EXPECT_EQ(output_path(dir.path / "Q1 stmt.txt", r, NOON),
              dir.path / "Q1 stmt_ABCD12345E_140_Q1_Corvantis.xlsx");
    EXPECT_EQ(output_path(dir.path / "stmt.v2.txt", r, NOON),
              dir.path / "stmt.v2_ABCD12345E_140_Q1_Corvantis.xlsx");
    // Header text from the statement can never lead the report out of the folder.
    Result hostile = result_with_identity("../../etc/x", "140/..", "Q1\\..");
    // Separators and ".." stand in all three fields. The result must still lie directly in the
    // statement's folder, and its name must hold no slash.
    std::filesystem::path p = output_path(dir.path / "s.txt", hostile, NOON);
    EXPECT_EQ(p.parent_path(), dir.path);
    EXPECT_EQ(p.filename().string().find('/'), std::string::npos);
}

TEST(ReportName, ExistingReportIsReplacedWhenItCanBe) {
    TempDir dir;
    Result r = result_with_identity("ABCD12345E", "140", "Q1");
    // The old file can be overwritten, so its name is given back unchanged and no second name is
    // made up.
    write_file(dir.path / "s_ABCD12345E_140_Q1_Corvantis.xlsx", "old");
    EXPECT_EQ(output_path(dir.path / "s.txt", r, NOON),
              dir.path / "s_ABCD12345E_140_Q1_Corvantis.xlsx");
}

// The rows hold small, different amounts, so a total that adds the wrong column shows up as a
// wrong number.
TEST(Totals, SumsAndNetPayable) {
    Result r;
    r.sd = {ShortDeductionRow{}, ShortDeductionRow{}};
    r.sd[0].short_deduction = 100.10;
    r.sd[0].interest = 3;
    r.sd[1].short_deduction = 200.20;
    r.sd[1].interest = 5;
    r.sp.push_back(ShortPaymentRow{});
    r.sp[0].short_payment = 50;
    r.sp[0].interest = 2;
    r.late_pay = {LatePaymentRow{}, LatePaymentRow{}};
    // Due and paid are summed over all rows before they are compared: 25 due less 30 paid is below
    // zero and counts as 0. Taken row by row, the second row alone would have left 15.
    r.late_pay[0].interest_due = 10;
    r.late_pay[0].interest_paid = 30;
    r.late_pay[1].interest_due = 15;
    r.late_ded.push_back(LateDeductionRow{});
    r.late_ded[0].interest = 7;
    r.late_fee = 600;
    r.pan_err.resize(3);
    r.warnings.resize(2);
    r.warnings[0].severity = Severity::High;
    r.warnings[1].severity = Severity::Medium;
    ReportTotals t = report_totals(r);
    // 100.10 and 200.20 have no exact binary form, so their sum is compared with a small
    // tolerance. The other amounts are whole numbers and can be compared exactly.
    EXPECT_DOUBLE_EQ(t.sd, 300.30);
    EXPECT_EQ(t.sd_int, 8);
    EXPECT_EQ(t.sp, 50);
    EXPECT_EQ(t.sp_int, 2);
    EXPECT_EQ(t.lp, 0);  // 25 due, 30 paid
    EXPECT_EQ(t.ld, 7);
    EXPECT_EQ(t.fee, 600);
    EXPECT_EQ(t.pan, 3);
    EXPECT_EQ(t.high, 1);
    // 300.30 + 8 + 50 + 2 + 0 + 7 + 600 is 967.30, which goes to the nearest ten.
    EXPECT_EQ(t.net, 970);  // 967.30
    // A half goes up: 1235 gives 1240 and 5 gives 10. The amounts just below, 1234.99 and 4.99,
    // must go down, so rounding to whole rupees first would break them: 1234.99 would become 1235
    // and then 1240.
    const std::pair<double, double> nets[] = {
        {1234.99, 1230}, {1235, 1240}, {5, 10}, {0, 0}, {4.99, 0}};
    for (auto [payable, net] : nets) EXPECT_EQ(net_of(payable), net) << payable;
}

}  // namespace
}  // namespace corvantis

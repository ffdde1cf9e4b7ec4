// --pan-status on the command line: read into the run's options, the list read once before any
// statement (a list that cannot be used ends the run, naming it, with no report written), and
// pan_status_rows in the JSON lines only of a run with a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "batch/portfolio_columns.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::run_program;
using test::TempDir;
using test::write_file;

const std::filesystem::path EXE = CORVANTIS_EXE;
const std::string REPORT = "s_MUMA12345B_140_Q1_Corvantis.xlsx";

std::string two_row_statement() {
    return test::statement(
        {test::fh("20072026"), test::bh("1"), test::cd(1, 2, "200.00"),
         test::dd(1, "ZQXPA1003M", "ASHA RAO", "1027", "05052026", "1000", "100"),
         test::dd(2, "ZQXPB1004N", "RAVI RAO", "1027", "05052026", "1000", "100")});
}

TEST(PanStatusOption, ReadOrRefusedWithAReason) {
    using Mode = CommandLine::Mode;
    struct Case {
        std::vector<std::string> args;
        Mode mode;
        std::string list;
        std::string problem;  // a part of the message, for BadUsage
    } cases[] = {
        {{"--pan-status", "list.csv", "a.txt"}, Mode::Batch, "list.csv", ""},
        {{"a.txt", "--pan-status=PAN list.xlsx"}, Mode::Batch, "PAN list.xlsx", ""},
        {{"a.txt", "--pan-status"}, Mode::BadUsage, "", "--pan-status needs a file name"},
        {{"--pan-status=", "a.txt"}, Mode::BadUsage, "", "--pan-status needs a file name"},
        {{"--pan-status", "a.csv", "--pan-status", "b.csv", "x.txt"},
         Mode::BadUsage,
         "b.csv",
         "more than once"},
        {{"--pan-status", "list.csv"}, Mode::BadUsage, "list.csv", "need statement paths"},
        {{"--", "--pan-status", "x"}, Mode::Batch, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CommandLine line = read_command_line(c.args);
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.pan_status, c.list);
        EXPECT_NE(line.usage_problem.find(c.problem), std::string::npos) << line.usage_problem;
    }
    EXPECT_NE(usage_text("x").find("--pan-status FILE"), std::string::npos);
}

// A list without a header row, or one that is not there: status 1, one line naming the list,
// before any statement is read, and no report.
TEST(PanStatusOption, UnusableListEndsTheRunBeforeAnyStatement) {
    TempDir dir;
    write_file(dir.path / "s.txt", two_row_statement());
    write_file(dir.path / "no header.csv", "Name,Number\nA,1\n");
    for (const std::string list : {"no header.csv", "missing.csv"}) {
        SCOPED_TRACE(list);
        const auto outcome =
            run_program(EXE, {"--keep-going", "--pan-status", list, "s.txt"}, dir.path);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err.rfind("corvantis: " + list + ": ", 0), 0u) << outcome.err;
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_FALSE(std::filesystem::exists(dir.path / REPORT));
    }
}

// The JSON line of a run with a list counts the rows it made PAN errors; without a list the line
// has no such key.
TEST(PanStatusOption, JsonLineCountsTheRowsTheListMadePanErrors) {
    TempDir dir;
    write_file(dir.path / "s.txt", two_row_statement());
    write_file(dir.path / "list.csv", "\xEF\xBB\xBFPAN;Status\r\nZQXPB1004N;Inoperative\r\n");
    const auto with = run_program(EXE, {"--json", "--pan-status", "list.csv", "s.txt"}, dir.path);
    EXPECT_EQ(with.status, 0) << with.err;
    EXPECT_NE(with.out.find("\"pan_error_rows\":1,\"pan_status_rows\":1,\"warnings\""),
              std::string::npos)
        << with.out;
    const auto without = run_program(EXE, {"--json", "s.txt"}, dir.path);
    EXPECT_EQ(without.status, 0) << without.err;
    EXPECT_NE(without.out.find("\"pan_error_rows\":0,\"warnings\""), std::string::npos)
        << without.out;
}

// The portfolio has the list's column, after the PAN error rows, only in a run with a list; a
// statement of that run that failed leaves it blank.
TEST(PanStatusOption, PortfolioColumnOnlyInARunWithAList) {
    StatementOutcome forecast;
    forecast.statement = "a.txt";
    StatementOutcome failed = failed_outcome("b.txt", "broken");
    const auto has_column = [](const std::vector<StatementOutcome>& outcomes) {
        const std::vector<PortfolioColumn> columns = portfolio_columns(outcomes);
        return std::any_of(columns.begin(), columns.end(), [](const PortfolioColumn& c) {
            return c.id == PortfolioColumnId::PanStatusRows;
        });
    };
    EXPECT_FALSE(has_column({forecast, failed}));
    forecast.pan_status_given = failed.pan_status_given = true;
    forecast.pan_status_rows = 3;
    const std::vector<PortfolioColumn> columns = portfolio_columns({forecast, failed});
    const std::size_t at = portfolio_column(columns, PortfolioColumnId::PanStatusRows);
    EXPECT_EQ(columns[at - 1].id, PortfolioColumnId::PanErrorRows);
    EXPECT_EQ(std::get<double>(shown_value(columns[at], forecast)), 3);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(shown_value(columns[at], failed)));
    EXPECT_TRUE(has_column({failed}));
}

}  // namespace
}  // namespace corvantis

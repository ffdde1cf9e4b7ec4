// The report file itself: the same statement and settings always give the same workbook, and
// its path comes only from the statement's folder and name, whatever the statement holds.
#include <gtest/gtest.h>

#include <algorithm>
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
using test::run_program;
using test::statement;
using test::TempDir;
using test::write_file;
namespace fs = std::filesystem;

// Runs the built program on small statements in temporary folders and judges it by the files it
// leaves there. One test forecasts the same statement twice and compares the two workbooks part by
// part with their times masked. The path tests put awkward text first in the file names, then in
// the statement's own header, and list the folder afterwards, so a stray file fails them just as a
// missing report does.
const fs::path EXE = CORVANTIS_EXE;

std::string clean_statement() {
    return statement({fh("20072026"), bh("1"), cd(1, 1, "100.00"),
                      dd(1, "ZQXPA1003M", "ASHA RAO", "1027", "05052026", "1000", "100")});
}

TEST(Determinism, SameStatementAndSettingsGiveTheSameWorkbookApartFromTheTimes) {
    // Two separate runs of the program, with certificates and a settings date in play.
    TempDir dir;
    // Settings are read from the program's own folder, so a copy lets this test supply its own
    // without touching those beside EXE.
    const fs::path program = test::copy_program(dir.path);
    write_file(dir.path / "corvantis_config.json",
               R"({"certificates": {"CERT1": {"rate": 0.5, "limit": 100000, "from": "2026-04-01",
                   "to": "2026-04-30"}}, "filing_date": "2026-08-05"})");
    fs::copy_file(test::source_dir() / "fuzz/certificate_rows.txt", dir.path / "s.txt");
    const fs::path report = dir.path / "s_MUMA12345B_140_Q1_Corvantis.xlsx";

    auto outcome = run_program(program, {"s.txt"}, dir.path);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Both runs write to the same path. Moving the first workbook away keeps it for the comparison
    // and leaves the second run to make its own.
    fs::rename(report, dir.path / "first.xlsx");
    outcome = run_program(program, {"s.txt"}, dir.path);
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    // The count runs on through both calls: two masked parts in each of two workbooks give the 4
    // expected below.
    int masked = 0;
    const auto first = test::masked_parts(dir.path / "first.xlsx", masked);
    const auto second = test::masked_parts(report, masked);
    // The Summary sheet and the document properties of both files had their times masked.
    EXPECT_EQ(masked, 4);
    ASSERT_GE(first.size(), 8u + 3u);
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, text] : first) {
        ASSERT_TRUE(second.count(name)) << name;
        EXPECT_TRUE(text == second.at(name)) << name << " differs";
    }
}

TEST(ReportPath, StatementNamesWithSpacesDashesQuotesAndShellCharacters) {
    TempDir dir;
    const std::string names[] = {"Q1 stmt 2026.txt",   "-leading dash.txt", "a;touch pwned;b.txt",
                                 "$(touch pwned).txt", "`touch pwned`.txt", "it's \"q\" & <x>.txt",
                                 "रिटर्न ₹ é.txt",      "| tee pwned.txt"};
    // Without this separator the name that starts with a dash would be read as an option.
    std::vector<std::string> args = {"--"};
    for (const std::string& name : names) {
        write_file(dir.path / fs::u8path(name), clean_statement());
        args.push_back(name);
    }
    const auto outcome = run_program(EXE, args, dir.path);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path)) ++files;
    // Eight statements must leave exactly 16 entries. Had a shell run one of the names, touch or
    // tee would have added a file called pwned.
    EXPECT_EQ(files, 2 * std::size(names)) << "nothing but the statements and their reports";
    for (const std::string& name : names) {
        const std::string base = name.substr(0, name.size() - 4);
        const fs::path report = dir.path / fs::u8path(base + "_MUMA12345B_140_Q1_Corvantis.xlsx");
        EXPECT_TRUE(fs::exists(report)) << name;
        EXPECT_NE(outcome.out.find("Report: " + report.string() + " \n"), std::string::npos)
            << name;
    }
}

TEST(ReportPath, HeaderTextsCannotLeadTheReportOutOfTheStatementsFolder) {
    // In the expected names each slash, backslash, colon, semicolon, dollar sign and bracket
    // becomes an underscore, dots and spaces stay, and the quarter is in capitals:
    // Q1/../../$(touch pwned) gives Q1_.._..___TOUCH PWNED_, where the dots no longer form a path
    // step.
    struct Header {
        const char* tan;
        const char* form;
        const char* quarter;
        const char* report;
    } headers[] = {
        {"../../escaped", "140", "Q1", "s_.._.._escaped_140_Q1_Corvantis.xlsx"},
        {"/tmp/abs", "140/../..", "Q1", "s__tmp_abs_140_.._.._Q1_Corvantis.xlsx"},
        {"MUMA12345B", "140", "Q1/../../$(touch pwned)",
         "s_MUMA12345B_140_Q1_.._..___TOUCH PWNED__Corvantis.xlsx"},
        {"C:\\x\\..\\y", "144\\..", "Q1;rm -f s.txt",
         "s_C__x_.._y_144_.._Q1_RM -F S.TXT_Corvantis.xlsx"},
    };
    for (const Header& h : headers) {
        TempDir root;
        // The statement sits one level down, so that a report written to the parent folder would
        // show up in root.
        const fs::path dir = root.path / "in";
        fs::create_directory(dir);
        write_file(dir / "s.txt",
                   statement({fh(), bh("1", h.form, h.quarter).set(12, h.tan), cd(1, 1, "100.00"),
                              dd(1, "ZQXPA1003M", "ASHA RAO", "1027", "05052026", "1000", "100")}));
        const auto outcome = run_program(EXE, {"s.txt"}, dir);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        std::vector<std::string> in_dir, in_root;
        for (const auto& e : fs::directory_iterator(dir)) in_dir.push_back(e.path().filename());
        for (const auto& e : fs::directory_iterator(root.path))
            in_root.push_back(e.path().filename());
        EXPECT_EQ(in_root, std::vector<std::string>{"in"}) << h.tan;
        // Directory order is unspecified. Sorted, s.txt comes first because a dot precedes an
        // underscore in ASCII.
        std::sort(in_dir.begin(), in_dir.end());
        EXPECT_EQ(in_dir, (std::vector<std::string>{"s.txt", h.report})) << h.tan;
    }
}

}  // namespace
}  // namespace corvantis

// Names beyond ASCII on the command line, in folders and for the program itself, standard output
// missing, and a report held open by another program. On Windows these take the system's UTF-16
// interfaces; on other systems they must work just the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run/run.hpp"
#include "base/utf8_path.hpp"
#include "support/test_support.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvantis {
namespace {

using test::run_program;
using test::StandardOutput;
using test::TempDir;

// Checks that names outside ASCII survive the whole way from argument to file system to printed
// text, comparing what the program prints in UTF-8 with the files really on disk. Most checks
// start the program as a separate process in a temporary folder, one of them with no standard
// output to write to. The last test calls output_path directly, because it must hold the old
// report open at the very moment the new name is chosen.
const std::filesystem::path EXE = CORVANTIS_EXE;
// Holds no extension: the tests append .txt for the statement and the TAN, form and quarter ending
// for its report.
const std::string STATEMENT_NAME =
    "Q1 \u20B9 \u0938\u094D\u091F\u0947\u091F\u092E\u0947\u0902\u091F";
const std::string FOLDER_NAME =
    "\u0930\u093F\u092A\u094B\u0930\u094D\u091F \u20B9 r\u00E9sum\u00E9";

std::string clean_statement() {
    using namespace test;
    return statement({fh("20072026"), bh("1"), cd(1, 1, "100.00"),
                      dd(1, "ZQXPA1003M", "ASHA RAO", "1027", "05052026", "1000", "100")});
}

// Gives the path in the first report line, or an empty string if there is none. The 8 is the
// length of the label: in "Report: a.xlsx \n" the label starts at 0 and the closing space is at
// 14, so 14 - 0 - 8 = 6 characters are taken.
std::string report_line(const std::string& out) {
    const auto at = out.find("Report: ");
    if (at == std::string::npos) return {};
    return out.substr(at + 8, out.find(" \n", at) - at - 8);
}

TEST(UnicodePaths, StatementNamedInRupeesAndDevanagariInsideSuchAFolder) {
    TempDir temp;
    const std::filesystem::path dir = temp.path / path_of_utf8(FOLDER_NAME);
    std::filesystem::create_directory(dir);
    const std::filesystem::path file = dir / path_of_utf8(STATEMENT_NAME + ".txt");
    test::write_file(file, clean_statement());
    const std::filesystem::path report =
        dir / path_of_utf8(STATEMENT_NAME + "_MUMA12345B_140_Q1_Corvantis.xlsx");

    // By its full path, and by its bare name from the folder that holds it.
    for (const std::string& arg : {utf8_of_path(file), STATEMENT_NAME + ".txt"}) {
        // The second pass would otherwise find the report of the first and pass without writing
        // one. On the first pass there is nothing to remove, which is not an error.
        std::filesystem::remove(report);
        const auto outcome = run_program(EXE, {arg}, dir);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        EXPECT_TRUE(std::filesystem::is_regular_file(report)) << arg;
        // The full path is expected in both passes, even when the statement was given by its bare
        // name.
        EXPECT_EQ(report_line(outcome.out), utf8_of_path(report));
    }

    // Nothing else is left in the folder: no temporary file under any spelling of the name.
    std::vector<std::filesystem::path> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::filesystem::path>{file.filename(), report.filename()}));

    // An error names the file as it was given.
    const auto missing = run_program(EXE, {STATEMENT_NAME + " missing.txt"}, dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("corvantis: " + STATEMENT_NAME + " missing.txt: ", 0), 0u)
        << missing.err;
}

TEST(UnicodePaths, SettingsFileBesideAProgramInSuchAFolder) {
    TempDir temp;
    const std::filesystem::path program_dir = temp.path / path_of_utf8(FOLDER_NAME);
    std::filesystem::create_directory(program_dir);
    const std::filesystem::path program = test::copy_program(program_dir);
    test::write_file(temp.path / "stmt.txt", clean_statement());

    // The program's folder and the working folder differ here, so the checks can tell which of the
    // two the settings path is built from.
    const auto help = run_program(program, {"--help"}, temp.path);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find(utf8_of_path(program_dir / "corvantis_config.json")), std::string::npos)
        << help.out;

    const auto outcome = run_program(program, {"stmt.txt"}, temp.path);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(program_dir / "corvantis_config.json"));
    EXPECT_FALSE(std::filesystem::exists(temp.path / "corvantis_config.json"));
}

TEST(Batch, WithoutStandardOutputPrintsNothingAndWritesEveryReport) {
    TempDir dir;
    test::write_file(dir.path / "a.txt", clean_statement());
    test::write_file(dir.path / "b.txt", clean_statement());
    const auto outcome = run_program(EXE, {"a.txt", "b.txt"}, dir.path, StandardOutput::Absent);
    // Having nowhere to print is not a failure: the status stays 0, and the second report shows
    // that the batch went on after the first statement.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(std::filesystem::exists(dir.path / "a_MUMA12345B_140_Q1_Corvantis.xlsx"));
    EXPECT_TRUE(std::filesystem::exists(dir.path / "b_MUMA12345B_140_Q1_Corvantis.xlsx"));
}

TEST(ReportName, AReportHeldOpenByAnotherProgramGetsATimeStampedName) {
#ifndef _WIN32
    GTEST_SKIP() << "only Windows refuses to rename a file another program holds open";
#else
    TempDir dir;
    Result r;
    r.identity.tan = "ABCD12345E";
    r.identity.form = "140";
    r.identity.quarter = "Q1";
    const std::filesystem::path statement = dir.path / path_of_utf8(STATEMENT_NAME + ".txt");
    const std::filesystem::path plain =
        dir.path / path_of_utf8(STATEMENT_NAME + "_ABCD12345E_140_Q1_Corvantis.xlsx");
    test::write_file(plain, "old");

    // A spreadsheet program keeps the workbook open and lets others read it, nothing more.
    HANDLE held = CreateFileW(plain.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::filesystem::path stamped = output_path(statement, r, local_now());
    CloseHandle(held);

    EXPECT_EQ(stamped.parent_path(), dir.path);
    const std::string name = utf8_of_path(stamped.filename());
    const std::string stem = STATEMENT_NAME + "_ABCD12345E_140_Q1_Corvantis_";
    // After the stem come six digits and the five characters of .xlsx. The search for the first
    // character that is not a digit, started at the end of the stem, must stop exactly six places
    // on.
    ASSERT_EQ(name.size(), stem.size() + 6 + 5) << name;
    EXPECT_EQ(name.substr(0, stem.size()), stem);
    EXPECT_EQ(name.find_first_not_of("0123456789", stem.size()), stem.size() + 6) << name;
    EXPECT_EQ(name.substr(stem.size() + 6), ".xlsx");
    // Choosing another name must leave the held workbook's contents as they were.
    EXPECT_EQ(test::read_file(plain), "old");

    // Closed again, it is replaced.
    EXPECT_EQ(output_path(statement, r, local_now()), plain);
#endif
}

}  // namespace
}  // namespace corvantis

// The batch options on the command line, and wildcards expanded as cmd.exe users expect.
#include <gtest/gtest.h>

#include "app/command_line.hpp"
#include "app/wildcards.hpp"
#include "base/utf8_path.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::TempDir;
using test::write_file;

TEST(BatchOptions, ReadOrRefusedWithAReason) {
    using Mode = CommandLine::Mode;
    // Fields read before a refusal keep their values: "P.txt" stays in portfolio although its
    // ending is refused, and of two portfolios the later, "Q.xlsx", is the one left. A wrong file
    // ending is also reported ahead of a later --help.
    struct Case {
        std::vector<std::string> args;
        Mode mode;
        bool keep_going, json;
        std::string portfolio;
        std::string problem;  // a part of the message, for BadUsage
    } cases[] = {
        {{"--keep-going", "a.txt"}, Mode::Batch, true, false, "", ""},
        {{"a.txt", "--json"}, Mode::Batch, false, true, "", ""},
        {{"--portfolio", "P.xlsx", "a.txt"}, Mode::Batch, false, false, "P.xlsx", ""},
        {{"--portfolio=Q3 firm.XLSX", "a.txt"}, Mode::Batch, false, false, "Q3 firm.XLSX", ""},
        {{"--", "--json"}, Mode::Batch, false, false, "", ""},
        {{"--portfolio"}, Mode::BadUsage, false, false, "", "needs a file name"},
        {{"--portfolio", "P.txt", "a.txt"}, Mode::BadUsage, false, false, "P.txt", ".xlsx"},
        {{"--portfolio", "P.xlsx", "--portfolio=Q.xlsx", "a.txt"},
         Mode::BadUsage,
         false,
         false,
         "Q.xlsx",
         "more than once"},
        {{"--json", "--keep-going"}, Mode::BadUsage, true, true, "", "need statement paths"},
        {{"--json", "--bogus", "a.txt"}, Mode::BadOption, false, true, "", ""},
        {{"--portfolio", "P.txt", "--help"}, Mode::BadUsage, false, false, "P.txt", ".xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CommandLine line = read_command_line(c.args);
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.keep_going, c.keep_going);
        EXPECT_EQ(line.json, c.json);
        EXPECT_EQ(line.portfolio, c.portfolio);
        // An empty `problem` is found at position 0 of any text, so rows without one do not check
        // the message at all.
        EXPECT_NE(line.usage_problem.find(c.problem), std::string::npos) << line.usage_problem;
    }
    // --tax-year takes no value: "b.txt" after it is still a statement path. Given alone it is
    // refused, as there is no statement to read.
    const CommandLine year = read_command_line({"a.txt", "--tax-year", "b.txt"});
    EXPECT_EQ(year.mode, Mode::Batch);
    EXPECT_TRUE(year.tax_year);
    EXPECT_EQ(year.paths, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_FALSE(read_command_line({"a.txt"}).tax_year);
    EXPECT_EQ(read_command_line({"--tax-year"}).mode, Mode::BadUsage);
}

// A pattern has to cover the whole name, so "*.txt" does not match "Q1.txt.bak". A star may stand
// for nothing, while a question mark takes exactly one character: "Q?.txt" fails on "Q12.txt", yet
// one mark covers the three UTF-8 bytes of the rupee sign.
TEST(Wildcards, MatchAsWindowsFileNamesDo) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.txt", "Q1.txt", true},
        {"*.txt", "Q1.TXT", true},
        {"*.txt", "Q1.txt.bak", false},
        {"Q?.txt", "Q1.txt", true},
        {"Q?.txt", "Q12.txt", false},
        {"*", "", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*2026*", "Q1_2026-27.txt", true},
        {"?.txt", "\xE2\x82\xB9.txt", true},  // one character
        {"**x", "abx", true},
        {"x", "X", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(Wildcards, ExpandToTheMatchingFilesSortedAndReportWhatMatchesNothing) {
    TempDir dir;
    for (const char* name : {"b.txt", "A.txt", "c.TXT", "notes.doc"})
        write_file(dir.path / name, "x");
    std::filesystem::create_directory(dir.path / "folder.txt");  // a folder is no statement
    const std::string folder = utf8_of_path(dir.path);
    // Results follow the order of the arguments. The first pattern gives three files, the plain
    // name one item, and the pattern without a match one item that carries the error, so five in
    // all.
    const auto items = expand_wildcards({folder + "/*.txt", "plain.txt", folder + "/*.csv"});
    ASSERT_EQ(items.size(), 5u);
    const std::string want[] = {"A.txt", "b.txt", "c.TXT"};
    for (std::size_t i = 0; i < 3; ++i) {
        // Compared as paths and not as text, so the way the folder and the name are joined does
        // not matter.
        EXPECT_EQ(path_of_utf8(items[i].path), dir.path / want[i]);
        EXPECT_EQ(items[i].error, "");
    }
    EXPECT_EQ(items[3].path, "plain.txt");  // no wildcard: kept as given
    EXPECT_EQ(items[3].error, "");
    EXPECT_EQ(items[4].path, folder + "/*.csv");
    EXPECT_EQ(items[4].error, "No file matches this pattern.");
}

}  // namespace
}  // namespace corvantis

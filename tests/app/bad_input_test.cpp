// What a user gets from the program for each kind of bad input: a clear error that names the file
// and the problem, or a report whose Warnings sheet shows what was wrong. Never a half-written
// report, never a temporary file left in the folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <random>

#include "report/workbook_reader.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::bh;
using test::cd;
using test::dd;
using test::fh;
using test::Line;
using test::statement;
using test::write_file;
namespace fs = std::filesystem;

const fs::path EXE = CORVANTIS_EXE;
const std::string NOT_A_STATEMENT =
    "This does not look like an eTDS statement text file (FH/BH record missing).";

// The order matters to the callers: row_with and certificate_statement change the deductee row
// through back(), and the blank-line case splits the list after the two headers.
std::vector<Line> clean_lines() {
    return {fh("20072026"), bh("1"), cd(1, 1, "100.00"),
            dd(1, "ZQXPA1003M", "ASHA RAO", "1027", "05052026", "1000", "100")};
}

// The clean statement with its deductee row changed at `position`.
std::string row_with(std::size_t position, const std::string& value) {
    std::vector<Line> lines = clean_lines();
    lines.back().set(position, value);
    return statement(lines);
}

// 5 on an amount of 1000 is the 0.5 percent of the certificate. CERT1 must stay the same as the
// key in the settings of the certificate case, or its bad date would not be reached through this
// row.
std::string certificate_statement() {
    std::vector<Line> lines = clean_lines();
    lines.back().set(23, "5").set(24, "5").set(27, "0.5000").set(31, "A").set(32, "CERT1");
    return statement(lines);
}

// Puts the byte-order mark FF FE first and a zero byte after each character, so "FH" becomes FF FE
// 46 00 48 00. This is right for ASCII text only. The braces append both characters, the zero
// included, where a C string would end at it.
std::string utf16le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += {c, '\0'};
    return out;
}

// The seed is fixed and the standard defines the generator's sequence, so each run tests the same
// 64 KiB. The cast keeps the low eight bits of each number.
std::string garbage() {
    std::mt19937 bytes(20260509);
    std::string out(64 * 1024, '\0');
    for (char& c : out) c = static_cast<char>(bytes());
    return out;
}

// An error names the statement as it was given, or, when the settings file does not load, the
// settings file by its full path; otherwise the report is written.
enum class Outcome { StatementError, SettingsError, Report };

// One row of the matrix. It is filled by position, so the two members with defaults stand last and
// most rows can leave them out. prepare is a plain function pointer, which a lambda converts to
// only while it captures nothing.
struct BadInput {
    const char* name;
    // Prepares the folder and returns the statement argument.
    std::string (*prepare)(const fs::path& dir);
    Outcome outcome;
    // Errors: a text of the message that follows "corvantis: {file}: " on the error output.
    // Report: a text of the Warnings sheet, or of the summary when it starts with "summary:".
    std::string expected;
    // The settings file beside a copy of the program, when the row is about settings.
    std::string settings = {};
    bool needs_permissions = false;
};

// Returns the bare name, not the path: the program runs inside `dir`, and its error must begin
// with the argument exactly as it was given.
std::string in(const fs::path& dir, const std::string& name, const std::string& bytes) {
    write_file(dir / name, bytes);
    return name;
}

// 10 << 20 is 10,485,760 letters in one valid JSON string. It must be defined above CASES, which
// copies it: objects at this level are initialized in the order they stand in the file.
const std::string BIG_SETTINGS = "{\"_readme\": [\"" + std::string(10 << 20, 'x') + "\"]}";

// The outcome says which file the error names first. Settings that fail to load are a
// SettingsError. A bad section rate or certificate date is a StatementError: the message begins
// with the statement and names the settings file after it.
const BadInput CASES[] = {
    {"MissingFile", [](const fs::path&) { return std::string("missing.txt"); },
     Outcome::StatementError, "Cannot read the file: No such file or directory"},
    {"FolderInsteadOfAFile",
     [](const fs::path& dir) {
         fs::create_directory(dir / "folder.txt");
         return std::string("folder.txt");
     },
     Outcome::StatementError, "This is a folder, not a statement file."},
    {"UnreadableFile",
     [](const fs::path& dir) {
         // The content is a good statement, so only the missing permission can make the run fail.
         in(dir, "locked.txt", statement(clean_lines()));
         fs::permissions(dir / "locked.txt", fs::perms::none);
         return std::string("locked.txt");
     },
     Outcome::StatementError,
     "Cannot read the file: Permission denied",
     {},
     true},
    {"EmptyFile", [](const fs::path& dir) { return in(dir, "empty.txt", ""); },
     Outcome::StatementError, NOT_A_STATEMENT},
    {"BinaryGarbage", [](const fs::path& dir) { return in(dir, "garbage.txt", garbage()); },
     Outcome::StatementError, NOT_A_STATEMENT},
    {"HundredMegabyteLineWithoutACaret",
     [](const fs::path& dir) {
         // 100 << 20 is 104,857,600 letters. The expected text has 60 of them and then "<", the
         // start of the closing XML tag, so the case fails if the report clips the line at any
         // other length.
         return in(dir, "long.txt", statement(clean_lines()) + std::string(100 << 20, 'x') + "\n");
     },
     Outcome::Report, "Unreadable line: " + std::string(60, 'x') + "<"},
    {"AMillionBlankLines",
     [](const fs::path& dir) {
         // The blank lines go between the headers and the challan, so the reader has to pass all
         // of them to reach the data. Even turns add an empty line, odd ones a space, a tab and a
         // CR LF ending.
         std::vector<Line> lines = clean_lines();
         std::string text = statement({lines[0], lines[1]});
         for (int i = 0; i < 1'000'000; ++i) text += i % 2 ? " \t\r\n" : "\n";
         return in(dir, "blank.txt", text + statement({lines[2], lines[3]}));
     },
     Outcome::Report, "summary:High-severity warnings: 0\n"},
    // NUL bytes are kept; the report shows each as the symbol for null (U+2400).
    {"NulBytes",
     [](const fs::path& dir) {
         // The length 8 is needed: without it the string would end at the NUL and hold just
         // "ASHA". The five NULs after the row form a line of their own, which gives the five
         // symbols expected below.
         return in(dir, "nul.txt",
                   row_with(8, std::string("ASHA\0RAO", 8)) + std::string(5, '\0') + "\n");
     },
     Outcome::Report, "Unreadable line: \u2400\u2400\u2400\u2400\u2400<"},
    {"OnlyAFileHeader", [](const fs::path& dir) { return in(dir, "fh.txt", statement({fh()})); },
     Outcome::StatementError, NOT_A_STATEMENT},
    {"FileAndBatchHeaderOnly",
     [](const fs::path& dir) {
         // The batch header announces one challan and none follows, which is the mismatch the
         // warning reports. The headers alone are still enough for a report.
         return in(dir, "headers.txt", statement({fh(), bh("1")}));
     },
     Outcome::Report, "Batch header says 1 challans, file has 0"},
    // A number that does not parse reads as 0: TDS 0 against 100 deposited.
    {"NumberOverflowing",
     [](const fs::path& dir) { return in(dir, "n.txt", row_with(23, "1e999")); }, Outcome::Report,
     "TDS deducted Rs 0.00 differs from TDS deposited Rs 100.00"},
    {"NumberNan", [](const fs::path& dir) { return in(dir, "n.txt", row_with(23, "nan")); },
     Outcome::Report, "TDS deducted Rs 0.00 differs from TDS deposited Rs 100.00"},
    {"NumberNegativeZero", [](const fs::path& dir) { return in(dir, "n.txt", row_with(23, "-0")); },
     Outcome::Report, "TDS deducted Rs 0.00 differs from TDS deposited Rs 100.00"},
    {"NumberInFullWidthDigits",
     [](const fs::path& dir) { return in(dir, "n.txt", row_with(23, "\xEF\xBC\x91\xEF\xBC\x92")); },
     Outcome::Report, "TDS deducted Rs 0.00 differs from TDS deposited Rs 100.00"},
    // A PAN of 100,000 small letters: read whole, listed as a PAN error, clipped in its cell.
    {"HundredThousandCharacterPan",
     [](const fs::path& dir) { return in(dir, "p.txt", row_with(7, std::string(100000, 'p'))); },
     Outcome::Report, "summary:PAN error rows: 1\n"},
    {"DateAllZeros", [](const fs::path& dir) { return in(dir, "d.txt", row_with(18, "00000000")); },
     Outcome::Report, "Invalid date (payment '00000000', deduction '05052026')"},
    {"DateTwentyNinthOfFebruaryInACommonYear",
     [](const fs::path& dir) { return in(dir, "d.txt", row_with(18, "29022027")); },
     Outcome::Report, "Invalid date (payment '29022027'"},
    {"DateThirtyFirstOfApril",
     [](const fs::path& dir) { return in(dir, "d.txt", row_with(18, "31042026")); },
     Outcome::Report, "Invalid date (payment '31042026'"},
    // The TAN goes into the report's name; one too long for a file name fails the save.
    {"TanTooLongForAFileName",
     [](const fs::path& dir) {
         // 300 letters exceed the 255 bytes that common Linux file systems allow in a name. The
         // statement itself is readable, so the run gets as far as saving, and the check for
         // leftovers then covers a save that failed.
         return in(dir, "t.txt", statement({fh(), bh("0").set(12, std::string(300, 'T'))}));
     },
     Outcome::StatementError, "_140_Q1_Corvantis.xlsx: File name too long"},
    {"StatementInUtf16",
     [](const fs::path& dir) { return in(dir, "utf16.txt", utf16le(statement(clean_lines()))); },
     Outcome::StatementError, NOT_A_STATEMENT},
    {"SettingsWithAByteOrderMark",
     [](const fs::path& dir) { return in(dir, "s.txt", statement(clean_lines())); },
     Outcome::SettingsError, "starts with a byte-order mark",
     "\xEF\xBB\xBF{\"late_fee_per_day\": 200}"},
    {"SettingsWithTrailingCommas",
     [](const fs::path& dir) { return in(dir, "s.txt", statement(clean_lines())); },
     Outcome::SettingsError, "not valid JSON: ", "{\"pan_error_values\": [\"PANNOTAVBL\",],}"},
    {"SettingsWithSectionsAsAList",
     [](const fs::path& dir) { return in(dir, "s.txt", statement(clean_lines())); },
     Outcome::SettingsError, "'sections' must be an object of section codes",
     "{\"sections\": [\"1027\"]}"},
    {"SettingsWithASectionRateAsText",
     [](const fs::path& dir) { return in(dir, "s.txt", statement(clean_lines())); },
     Outcome::StatementError,
     "corvantis_config.json: section 1027 'rate' must be a number, not the text",
     "{\"sections\": {\"1027\": {\"rate\": \"10\"}}}"},
    {"SettingsWithACertificateDateInMonthThirteen",
     [](const fs::path& dir) { return in(dir, "s.txt", certificate_statement()); },
     Outcome::StatementError,
     "corvantis_config.json: certificate CERT1 'from' '2026-13-01' is not a date of the form "
     "YYYY-MM-DD",
     "{\"certificates\": {\"CERT1\": {\"rate\": 0.5, \"from\": \"2026-13-01\"}}}"},
    {"TenMegabyteSettingsFile",
     [](const fs::path& dir) { return in(dir, "s.txt", statement(clean_lines())); },
     Outcome::Report, "summary:Short deduction: Rs 0.00 (0 rows)", BIG_SETTINGS},
};

// GoogleTest finds this through the namespace of BadInput and prints the row's name with a
// failure. Without it, the row would be shown as raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

// Every name in `dir` but those given.
std::vector<std::string> others(const fs::path& dir, const std::vector<std::string>& expected) {
    // A directory is listed in no particular order, so callers may rely on the number of names but
    // not on which comes first when there are several.
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            out.push_back(name);
    }
    return out;
}

class BadInputMatrix : public ::testing::TestWithParam<BadInput> {};

// Runs the program once for a row and checks everything a user could see: exit status, both output
// streams and the files in the folder. An error must leave nothing new behind; a success must
// leave exactly one file, the report.
TEST_P(BadInputMatrix, ClearOutcomeAndNothingHalfWritten) {
    const BadInput& c = GetParam();
    if (c.needs_permissions && geteuid() == 0)
        GTEST_SKIP() << "running as root: file permissions do not stop reading";
    test::TempDir dir;
    fs::path program = EXE;
    std::vector<std::string> inputs;
    // The program reads its settings from its own folder, so it is copied next to the file under
    // test. Both names count as inputs, or they would be taken for files the run left behind. Rows
    // without settings run the program where it was built.
    if (!c.settings.empty()) {
        program = dir.path / "corvantis";
        fs::copy_file(EXE, program);
        write_file(dir.path / "corvantis_config.json", c.settings);
        inputs = {"corvantis", "corvantis_config.json"};
    }
    const std::string arg = c.prepare(dir.path);
    inputs.push_back(arg);
    // The argument is relative, so the run has to start in the temporary folder. The folder is
    // listed only after the program ends: whatever is not an input was made by the run.
    const test::RunOutcome outcome = test::run_program(program, {arg}, dir.path);
    const std::vector<std::string> extra = others(dir.path, inputs);

    if (c.outcome != Outcome::Report) {
        EXPECT_EQ(outcome.status, 1) << outcome.err;
        const std::string named = c.outcome == Outcome::StatementError
                                      ? arg
                                      : (dir.path / "corvantis_config.json").string();
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(outcome.err.rfind("corvantis: " + named + ": ", 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.expected), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.err.back(), '\n');
        // Together with the check above that the text ends in a newline, a count of 1 means the
        // whole message is a single line.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(extra.empty()) << "left behind: " << extra.front();
        return;
    }
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // This has to stop the test on failure, since the next line takes the first name. A temporary
    // file left beside the report would make the count 2.
    ASSERT_EQ(extra.size(), 1u) << "expected the report alone";
    const fs::path report = dir.path / extra.front();
    EXPECT_EQ(report.extension(), ".xlsx");
    EXPECT_NE(outcome.out.find("Report: " + report.string()), std::string::npos) << outcome.out;
    // "summary:" is 8 characters long, and substr(8) leaves the text to look for in the printed
    // summary.
    if (c.expected.rfind("summary:", 0) == 0) {
        EXPECT_NE(outcome.out.find(c.expected.substr(8)), std::string::npos) << outcome.out;
    } else {
        // The search runs over the raw XML of the sheet, which is why an expected text can end in
        // "<" to mark the end of a cell's text. A failure prints the first 4000 characters only.
        const std::string warnings = test::xlsx_part(report, "xl/worksheets/sheet7.xml");
        EXPECT_NE(warnings.find(c.expected), std::string::npos) << warnings.substr(0, 4000);
    }
    // The whole archive reads back.
    EXPECT_NE(test::command_output("unzip -tq " + test::shell_quote(report.string()))
                  .find("No errors detected"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadInputMatrix, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             // GoogleTest accepts letters and digits in these names and needs each
                             // to be different, so a new row needs a name of that kind.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace corvantis

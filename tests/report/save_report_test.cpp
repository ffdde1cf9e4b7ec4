// Saving the report never loses data: a failed write leaves no truncated workbook and no
// destroyed earlier report, a list too long for a sheet fails before anything is written, and
// what a killed writer left beside the report goes with the next save of it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>

#include "base/error.hpp"
#include "report/detail_sheet.hpp"
#include "report/save_file.hpp"
#include "report/sample_results.hpp"
#include "report/saved_check.hpp"
#include "report/workbook_reader.hpp"
#include "report/write_excel.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

std::vector<std::string> folder_entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The message of the corvantis::Error that `f` raises, or "(no error)".
template <class F>
std::string error_from(F f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

std::string error_of(const Result& r, const std::filesystem::path& path) {
    return error_from([&] { write_excel(r, path); });
}

TEST(SaveReport, ReplacesAnEarlierReportAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto path = dir.path / "Q1 stmt_MUMA12345B_140_Q1_Corvantis.xlsx";
    write_file(path, "earlier report");
    write_excel(full_result(), path);
    EXPECT_EQ(folder_entries(dir.path), std::vector<std::string>{path.filename().string()});
    if (have_xml_tools()) {
        EXPECT_EQ(Workbook(path).sheet_names().size(), 8u);
    }
}

TEST(SaveReport, AFolderThatCannotBeWrittenFailsWithTheSystemMessageAndPath) {
    TempDir dir;
    const auto missing = dir.path / "no such folder" / "report.xlsx";
    const std::string e = error_of(empty_result(), missing);
    EXPECT_NE(e.find(missing.string()), std::string::npos) << e;
#ifndef _WIN32
    EXPECT_NE(e.find("No such file or directory"), std::string::npos) << e;
#endif
    EXPECT_TRUE(folder_entries(dir.path).empty());

    // The path names a folder: the rename onto it fails, the folder and its file stay.
    const auto folder = dir.path / "report.xlsx";
    std::filesystem::create_directory(folder);
    write_file(folder / "keep.txt", "x");
    const std::string e2 = error_of(empty_result(), folder);
    EXPECT_NE(e2.find(folder.string()), std::string::npos) << e2;
    EXPECT_EQ(folder_entries(dir.path), std::vector<std::string>{"report.xlsx"});
    EXPECT_EQ(read_file(folder / "keep.txt"), "x");
}

#ifndef _WIN32  // a file size limit for one child process
TEST(SaveReport, AWriteThatFailsHalfwayKeepsTheEarlierReport) {
    TempDir dir;
    const auto path = dir.path / "report.xlsx";
    const std::string earlier = "earlier report, still wanted";
    write_file(path, earlier);
    Result big = full_result();
    for (int i = 0; i < 20000; ++i) big.pan_err.push_back(big.pan_err.front());

    // A child process whose files may not grow beyond 64 KB: the save fails part way.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string e = error_of(big, path);
        _exit(e.find("Could not write the report " + path.string()) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with a message naming the path";
    EXPECT_TRUE(read_file(path) == earlier) << "the earlier report was replaced";
    EXPECT_EQ(folder_entries(dir.path), std::vector<std::string>{"report.xlsx"});
}
#endif

// What a writer killed while saving leaves (its temporary file and its claim file, which no
// living writer holds) goes when the next writer of that report takes its temporary name; what
// a living writer holds, and every other file, stays.
TEST(SaveReport, LeftoversOfAGoneWriterAreRemovedAndALivingWritersFilesKept) {
    TempDir dir;
    const auto report = dir.path / "r.xlsx";
    const auto left = [&](int n, const char* ending) {
        return dir.path / (".r.xlsx." + std::to_string(n) + ending);
    };
    write_file(report, "earlier report");
    // The temporary files of a killed writer at 1 and, past two free numbers, at 4 (its claim
    // file gone too, as a claim may be left alone); files that are not the program's own.
    for (const char* ending : {".corvantis-tmp", ".corvantis-lock"}) write_file(left(1, ending), "x");
    write_file(left(4, ".corvantis-tmp"), "a killed writer's whole report");
    const std::vector<std::string> others{".r.xlsx.123456.tmp", ".other.xlsx.1.corvantis-tmp",
                                          "r.xlsx.2.corvantis-tmp"};
    for (const std::string& name : others) write_file(dir.path / name, "not ours");

    {
        TempFileBeside living(report);
        write_file(living.path(), "being written");
        EXPECT_EQ(living.path(), left(1, ".corvantis-tmp"));
        EXPECT_FALSE(std::filesystem::exists(left(4, ".corvantis-tmp")));

        // A second writer of the same report, while the first lives: another name, the first's
        // files untouched; each takes the report's name when it commits, the last one wins.
        write_excel(full_result(), report);
        EXPECT_EQ(read_file(living.path()), "being written");
        EXPECT_TRUE(std::filesystem::exists(left(1, ".corvantis-lock")));
        living.commit();
    }
    EXPECT_EQ(read_file(report), "being written");
    std::vector<std::string> expected = others;
    expected.push_back("r.xlsx");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_entries(dir.path), expected);
}

TEST(SaveReport, AListTooLongForASheetFailsBeforeAnythingIsWritten) {
    TempDir dir;
    const auto path = dir.path / "report.xlsx";
    write_file(path, "earlier report");
    Result r = empty_result();
    r.late_pay.resize(1048571);  // one more than fits between row 5 and the total row
    const std::string e = error_of(r, path);
    EXPECT_EQ(e,
              "The report cannot be written: the sheet \"Interest Late Payment\" would need "
              "1,048,577 rows for its 1,048,571 entries, and a sheet holds at most 1,048,576 "
              "rows.");
    EXPECT_EQ(read_file(path), "earlier report");
    EXPECT_EQ(folder_entries(dir.path), std::vector<std::string>{"report.xlsx"});
}

TEST(SaveReport, AListThatFillsASheetToItsLastRowFits) {
    // Five rows above the list and the total row below it: 1,048,570 entries end on the last row.
    EXPECT_NO_THROW(check_fits("Warnings", 1048570));
    EXPECT_THROW(check_fits("Warnings", 1048571), Error);
}

TEST(SaveReport, ASavedFileWithASheetCutShortIsRefused) {
    TempDir dir;
    const auto path = dir.path / "report.xlsx";
    write_excel(full_result(), path);
    const std::string bytes = read_file(path);
    // The Summary ends on row 42, the Short Deduction sheet on its total row, 9.
    const std::vector<SheetEnd> sheets{{"Summary", 41}, {"Short Deduction", 8}};
    EXPECT_NO_THROW(check_saved_sheets(path, sheets, path));
    // A sheet without the last row written to it fails, however near the end that row is.
    EXPECT_EQ(error_from([&] {
                  check_saved_sheets(path, {{"Summary", 41}, {"Short Deduction", 9}}, path);
              }),
              "Could not write the report " + path.string() +
                  ": the sheet \"Short Deduction\" was saved incomplete (is the temporary folder "
                  "full?)");
    EXPECT_THROW(check_saved_sheets(path, {{"Summary", 42}}, path), Error);
    // So do a file cut short and a sheet whose packed data are damaged.
    const auto other = dir.path / "other.xlsx";
    write_file(other, bytes.substr(0, bytes.size() / 2));
    EXPECT_THROW(check_saved_sheets(other, sheets, path), Error);
    std::string damaged = bytes;
    const std::size_t name_at = damaged.find("xl/worksheets/sheet2.xml");  // in its local header
    ASSERT_NE(name_at, std::string::npos);
    const std::size_t extra = static_cast<unsigned char>(damaged[name_at - 2]) +
                              256u * static_cast<unsigned char>(damaged[name_at - 1]);
    damaged[name_at + 24 + extra + 50] ^= 0x5A;
    write_file(other, damaged);
    EXPECT_THROW(check_saved_sheets(other, sheets, path), Error);
}

}  // namespace
}  // namespace corvantis::test

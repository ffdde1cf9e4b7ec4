// A report written ahead of its statement's turn: settled when the turn comes, undone when it
// never does, whether or not the report was written by then and whether or not an earlier report
// of that name was there. Nothing is left beside it either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "batch/report_undo.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

// The files in `dir` and their texts.
std::map<std::string, std::string> files_in(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files[e.path().filename().string()] = test::read_file(e.path());
    return files;
}

TEST(ReportUndo, SettledOrUndoneLeavesOnlyTheReportItsTurnShouldLeave) {
    struct Case {
        const char* label;
        bool earlier;   // a report of that name was there before
        bool written;   // the new report was written before the turn came or was given up
        bool settled;   // the turn came (else it never does)
        std::map<std::string, std::string> left;
    } cases[] = {
        {"earlier, written, settled", true, true, true, {{"r.xlsx", "new"}}},
        {"earlier, written, undone", true, true, false, {{"r.xlsx", "old"}}},
        {"earlier, stopped before writing, settled", true, false, true, {{"r.xlsx", "old"}}},
        {"earlier, stopped before writing, undone", true, false, false, {{"r.xlsx", "old"}}},
        {"none, written, settled", false, true, true, {{"r.xlsx", "new"}}},
        {"none, written, undone", false, true, false, {}},
        {"none, stopped before writing, undone", false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        const auto report = dir.path / "r.xlsx";
        if (c.earlier) test::write_file(report, "old");
        const ReportUndo kept = keep_before_writing(report);
        if (c.written) {  // written as reports are: a new file renamed over the old name
            test::write_file(dir.path / "r.tmp", "new");
            std::filesystem::rename(dir.path / "r.tmp", report);
        }
        if (c.settled)
            settle(kept);
        else
            undo(kept);
        EXPECT_EQ(files_in(dir.path), c.left);
    }
}

}  // namespace
}  // namespace corvantis

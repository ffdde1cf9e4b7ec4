// libxlsxwriter writes the parts of a workbook's package (its sheets, styles, shared strings,
// relationships...) one after another to one temporary file, emptied before each part, which it
// keeps open until the workbook is closed. These tests hold that the file is closed with the
// workbook, whether the workbook is saved or its saving fails part-way, so that a batch of
// hundreds of reports does not run out of descriptors; and that when the file cannot be made,
// saving fails with the library's error for it instead of writing a report.
#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xlsxwriter.h>

#include "base/error.hpp"
#include "report/workbook_file.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

// Three sheets of text and numbers, of 200, 600 and 1,000 rows.
void write_sheets(lxw_workbook* wb) {
    for (int s = 0; s < 3; ++s) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, nullptr);
        for (lxw_row_t r = 0; r < static_cast<lxw_row_t>(200 + 400 * s); ++r) {
            worksheet_write_number(sheet, r, 0, r * 1.25, nullptr);
            worksheet_write_string(sheet, r, 1, ("row " + std::to_string(r)).c_str(), nullptr);
        }
    }
}

// The descriptors this process has open.
std::size_t open_descriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Runs `body` in a child process and gives its exit status (a signal fails the test).
template <typename Body>
int in_child(Body body) {
    const pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PackageParts, TheWorkbooksFilesAreClosedWithItSavedOrNot) {
    // Saved in constant memory and not.
    for (const bool constant_memory : {true, false}) {
        SCOPED_TRACE(constant_memory ? "constant memory" : "in memory");
        TempDir dir;
        const std::size_t before = open_descriptors();
        WorkbookFile file(dir.path / "saved.xlsx", "report", constant_memory);
        write_sheets(file.workbook());
        file.save();
        EXPECT_EQ(open_descriptors(), before);
    }
    // Saved with files limited to 2 KB, which fails while the parts are put in the zip (in a
    // child process, whose limit it is). In memory: in constant memory the rows' files of the
    // sheets not reached yet are left open, as libxlsxwriter always left them.
    TempDir dir;
    const int status = in_child([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t most = rlim_t{2} << 10;
        const rlimit limit{most, most};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::size_t at_start = open_descriptors();
        try {
            WorkbookFile file(dir.path / "limited.xlsx", "report");
            write_sheets(file.workbook());
            file.close();
        } catch (const Error&) {
            return open_descriptors() == at_start ? 0 : 1;
        }
        return 2;
    });
    EXPECT_EQ(status, 0) << (status == 2 ? "the saving did not fail" : "a file was left open");
}

TEST(PackageParts, APartFileThatCannotBeMadeFailsTheSaving) {
    // With no descriptor to spare beyond the zip's, the parts' temporary file cannot be made.
    TempDir dir;
    const auto target = dir.path / "report.xlsx";
    const int status = in_child([&] {
        try {
            WorkbookFile file(target, "report");
            write_sheets(file.workbook());
            const int lowest_free = dup(0);
            if (lowest_free < 0) return 3;
            ::close(lowest_free);
            const rlimit limit{static_cast<rlim_t>(lowest_free) + 1,
                               static_cast<rlim_t>(lowest_free) + 1};
            setrlimit(RLIMIT_NOFILE, &limit);
            file.save();
        } catch (const Error& e) {
            return std::string(e.what()).find(lxw_strerror(LXW_ERROR_CREATING_TMPFILE)) !=
                           std::string::npos
                       ? 0
                       : 1;
        }
        return 2;
    });
    EXPECT_EQ(status, 0) << (status == 2 ? "the report was saved" : "not the library's error");
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace corvantis::test

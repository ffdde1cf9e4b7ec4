// A large report's rows are compressed while they are written, on a thread of their own, and the
// sheet's part of the zip is joined from three compressed pieces. These tests hold that the
// joined part unpacks to exactly the sheet a workbook kept in memory writes, at every size from
// no rows to rows far beyond what one hand-over between the threads carries; that a workbook
// dropped before it is saved (a cancelled run) stops its threads; and that a write that fails
// part-way, before or after the hand-over, is an error, never a report that looks whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <xlsxwriter.h>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <fcntl.h>

#include <set>
#endif

#include "base/error.hpp"
#include "report/saved_check.hpp"
#include "report/workbook_file.hpp"
#include "report/workbook_reader.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

// Writes `rows` rows of six numbers (a mix that compresses poorly, so the compressed rows span
// many buffers) and a sum formula under them, in constant memory or not.
void write_numbers(lxw_workbook* wb, int rows) {
    lxw_worksheet* sheet = workbook_add_worksheet(wb, "Numbers");
    for (int r = 0; r < rows; ++r)
        for (lxw_col_t c = 0; c < 6; ++c)
            worksheet_write_number(sheet, static_cast<lxw_row_t>(r), c,
                                   std::fmod(r * 7919.37 + c * 104729.11, 1e7) / 3.0, nullptr);
    if (rows > 0)
        worksheet_write_formula_num(sheet, static_cast<lxw_row_t>(rows), 0, "=SUM(A1:A2)", nullptr,
                                    1.5);
    workbook_add_worksheet(wb, "Empty");
}

// The text of a worksheet part with the rows' spans left out: a workbook in memory gives each
// row the span of its columns, one in constant memory gives none. Otherwise the two write the
// same text.
std::string without_spans(const std::string& xml) {
    constexpr std::string_view SPAN = " spans=\"";
    std::string plain;
    for (std::size_t from = 0, at;; from = xml.find('"', at + SPAN.size()) + 1) {
        at = xml.find(SPAN, from);
        plain.append(xml, from, at == std::string::npos ? at : at - from);
        if (at == std::string::npos) return plain;
    }
}

TEST(RowsWhileWriting, UnpackToTheSheetWrittenInMemory) {
    TempDir dir;
    const auto streamed = dir.path / "streamed.xlsx";
    const auto in_memory = dir.path / "in-memory.xlsx";
    // 10,000 rows are about 3 MB of XML, compressed when the workbook is closed; 60,000 rows
    // about 16 MB, handed to the compressing thread after 4 MiB, then many times the pipe and
    // the compressor's buffer.
    for (const int rows : {0, 1, 10'000, 60'000}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        for (const bool constant_memory : {true, false}) {
            WorkbookFile file(constant_memory ? streamed : in_memory, "test", constant_memory);
            write_numbers(file.workbook(), rows);
            file.save();
        }
        // Each part unpacks to the length and checksum the zip records, and the rows end where
        // they were written.
        if (rows > 0) {
            EXPECT_NO_THROW(check_saved_sheets(
                streamed, {{"Numbers", static_cast<lxw_row_t>(rows)}}, streamed));
        }
        if (!have_xml_tools()) continue;  // unzip reads the parts
        EXPECT_EQ(std::system(("unzip -tqq " + shell_quote(streamed.string())).c_str()), 0);
        for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"})
            EXPECT_EQ(xlsx_part(streamed, part), without_spans(xlsx_part(in_memory, part))) << part;
    }
}

TEST(RowsWhileWriting, AWorkbookDroppedUnsavedStopsItsThreads) {
    TempDir dir;
    // 30,000 rows are handed to the compressing thread half-way, and rows beyond what the pipe
    // holds are in flight when the workbook is dropped; freeing it must end the thread, not wait
    // for rows that never come.
    for (int round = 0; round < 3; ++round) {
        WorkbookFile file(dir.path / "dropped.xlsx", "test", true);
        write_numbers(file.workbook(), 30'000);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / "dropped.xlsx"));
}

#ifndef _WIN32
TEST(RowsWhileWriting, AFileLimitReachedPartWayIsAnError) {
    TempDir dir;
    const auto path = dir.path / "limited.xlsx";
    // 100,000 rows are about 27 MB of XML and 7.5 MB compressed. At 256 KiB the rows' temporary
    // file is cut short before the rows are handed over; at 6 MiB the compressing thread's file
    // is. Each runs in a child process, whose files may not grow beyond the limit, and which
    // exits 0 only when saving the report fails with an error.
    for (const rlim_t limit : {rlim_t{256} << 10, rlim_t{6} << 20}) {
        SCOPED_TRACE("a limit of " + std::to_string(limit) + " bytes");
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit most{limit, limit};
            setrlimit(RLIMIT_FSIZE, &most);
            try {
                WorkbookFile file(path, "report", true);
                write_numbers(file.workbook(), 100'000);
                file.close();
                check_saved_sheets(file.temp_path(), {{"Numbers", 100'000}}, path);
            } catch (const Error&) {
                _exit(0);
            }
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a report over the limit was saved as whole";
    }
}
#endif

#ifdef __linux__
// The descriptors of this process open on pipes, by number.
std::set<int> open_pipes() {
    std::set<int> pipes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
        if (!ec && target.starts_with("pipe:")) pipes.insert(std::stoi(entry.path().filename()));
    }
    return pipes;
}

TEST(RowsWhileWriting, APipeInFlightIsNotLeftToAProgramStartedMeanwhile) {
    // A program started while a large sheet is written (the window's "Open report") must not
    // inherit the pipe to the compressing thread: holding its writing end, it would keep the
    // compressor waiting for the rows' end, and the saving with it.
    TempDir dir;
    const std::set<int> before = open_pipes();
    WorkbookFile file(dir.path / "open.xlsx", "test", true);
    write_numbers(file.workbook(), 30'000);  // handed over after 4 MiB
    int added = 0;
    for (const int fd : open_pipes()) {
        if (before.contains(fd)) continue;
        ++added;
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "descriptor " << fd;
    }
    EXPECT_EQ(added, 2);  // the two ends of the rows' pipe
}
#endif

}  // namespace
}  // namespace corvantis::test

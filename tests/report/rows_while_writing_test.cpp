// A large report's rows are compressed while they are written, on a thread of their own, and the
// sheet's part of the zip is joined from three compressed pieces. These tests hold that the
// joined part unpacks to exactly the sheet a workbook kept in memory writes, at every size from
// no rows to rows far beyond what one hand-over between the threads carries; that a workbook
// dropped before it is saved (a cancelled run) stops its threads; and that a write that fails
// part-way is an error, never a report that looks whole.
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
        worksheet_write_formula_num(sheet, static_cast<lxw_row_t>(rows), 0, "=SUM(A1:A2)",
                                    nullptr, 1.5);
    workbook_add_worksheet(wb, "Empty");
}

TEST(RowsWhileWriting, UnpackToTheSheetWrittenInMemory) {
    if (!have_xml_tools()) GTEST_SKIP() << "unzip is needed";
    TempDir dir;
    // 60,000 rows are about 9 MB of XML: several times the pipe and the compressor's buffer.
    for (const int rows : {0, 1, 60'000}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        std::vector<std::string> parts[2];
        for (const bool constant_memory : {true, false}) {
            const auto path = dir.path / (constant_memory ? "streamed.xlsx" : "in-memory.xlsx");
            WorkbookFile file(path, "test", constant_memory);
            write_numbers(file.workbook(), rows);
            file.save();
            // unzip checks each part's checksum and length as it tests the file.
            EXPECT_EQ(std::system(("unzip -tqq " + shell_quote(path.string())).c_str()), 0);
            for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}) {
                // A workbook in memory gives each row the span of its columns; one in constant
                // memory gives none. Otherwise the two write the same text.
                const std::string xml = xlsx_part(path, part);
                const std::string_view span = " spans=\"";
                std::string plain;
                for (std::size_t from = 0, at;; from = xml.find('"', at + span.size()) + 1) {
                    at = xml.find(span, from);
                    plain.append(xml, from, at == std::string::npos ? at : at - from);
                    if (at == std::string::npos) break;
                }
                parts[constant_memory].push_back(plain);
            }
        }
        EXPECT_EQ(parts[true], parts[false]);
        // The check of a saved report follows the rows through every piece they unpack in.
        if (rows > 0) {
            EXPECT_NO_THROW(check_saved_sheets(dir.path / "streamed.xlsx",
                                               {{"Numbers", static_cast<lxw_row_t>(rows)}},
                                               dir.path / "streamed.xlsx"));
        }
        EXPECT_NE(parts[true][0].find("</worksheet>"), std::string::npos);
    }
}

TEST(RowsWhileWriting, AWorkbookDroppedUnsavedStopsItsThreads) {
    TempDir dir;
    // Rows well beyond what the pipe holds are in flight when the workbook is dropped; freeing
    // it must end the compressing thread, not wait for rows that never come.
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
    // In a child process, whose files may not grow beyond 256 KiB: the compressed rows and the
    // report both hit the limit. The child exits 0 only when saving fails with an error.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 * 1024, 256 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
        write_numbers(wb, 60'000);
        _exit(workbook_close(wb) != LXW_NO_ERROR ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a report over the limit was saved as whole";
}
#endif

}  // namespace
}  // namespace corvantis::test

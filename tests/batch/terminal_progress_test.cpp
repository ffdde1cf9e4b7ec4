// The command line's progress line: nothing for a short statement or a redirected error output;
// for a long one, a line rewritten in place and erased at the end, leaving the terminal as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "batch/terminal_progress.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

// A file to stand in for the terminal (the C library's tmpfile() writes to the drive's root on
// Windows, which a user may not be allowed to).
std::FILE* scratch_file(const test::TempDir& dir) {
    return std::fopen((dir.path / "line.txt").string().c_str(), "w+b");
}

std::string written(std::FILE* f) {
    std::rewind(f);
    std::string out;
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    return out;
}

TEST(TerminalProgress, SilentWhenShortOrNotATerminal) {
    for (const bool enabled : {false, true}) {
        test::TempDir dir;
        std::FILE* f = scratch_file(dir);
        ASSERT_NE(f, nullptr);
        {
            TerminalProgress progress("Q1.txt", enabled, f);
            progress.report({Stage::Checking, 0.5});  // well within the first second
            if (!enabled) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1100));
                progress.report({Stage::Checking, 0.6});
            }
        }
        EXPECT_EQ(written(f), "") << enabled;
        std::fclose(f);
    }
}

TEST(TerminalProgress, ALongStatementShowsOneLineAndErasesIt) {
    test::TempDir dir;
    std::FILE* f = scratch_file(dir);
    ASSERT_NE(f, nullptr);
    {
        TerminalProgress progress("Q1 \u20B9.txt", true, f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        progress.report({Stage::Writing, 0, 3, 8});
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        progress.report({Stage::Saving});
        progress.finish();
    }
    const std::string first = "corvantis: Q1 \u20B9.txt: writing sheet 3 of 8";  // 41 characters
    const std::string second = "corvantis: Q1 \u20B9.txt: saving the report";    // 38 characters
    // The blanks after the shorter line already cover the rest: erasing takes the line's length.
    EXPECT_EQ(written(f),
              "\r" + first + "\r" + second + "   " + "\r" + std::string(38, ' ') + "\r");
    std::fclose(f);
}

}  // namespace
}  // namespace corvantis

// libxlsxwriter prints nothing of its own: a report that cannot be written gives the program's
// one message for the library's error code, and no lines of the library's beside it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>

#include "base/error.hpp"
#include "report/sample_results.hpp"
#include "report/write_excel.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

#ifndef _WIN32  // a file size limit for one child process
TEST(LibraryMessages, AWriteThatFailsPrintsNothingButTheProgramsError) {
    Result big = full_result();
    for (int i = 0; i < 20000; ++i) big.pan_err.push_back(big.pan_err.front());
    // Files limited to 4 KB fail while the library puts the parts together (where it printed an
    // error of its own and one naming the temporary file), to 64 KB while a sheet's rows are
    // compressed.
    for (const rlim_t most : {rlim_t{4} << 10, rlim_t{64} << 10}) {
        SCOPED_TRACE(most);
        TempDir dir;
        const auto printed = dir.path / "stderr.txt";
        // A child process whose files may not grow beyond `most`, its standard error in a file.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const int err = open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err < 0 || dup2(err, 2) < 0) _exit(2);
            const rlimit limit{most, most};
            setrlimit(RLIMIT_FSIZE, &limit);
            try {
                write_excel(big, dir.path / "report.xlsx");
            } catch (const Error& e) {
                _exit(std::string(e.what()).starts_with("Could not write the report ") ? 0 : 1);
            }
            _exit(3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with the program's message";
        EXPECT_EQ(read_file(printed), "");
    }
}
#endif

}  // namespace
}  // namespace corvantis::test

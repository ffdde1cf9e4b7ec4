// A run killed while it writes reports leaves its temporary files; the next run over the folder
// removes them: after it, only the statements, their reports and the portfolio remain.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.hpp"

namespace corvantis {
namespace {

namespace fs = std::filesystem;

// The hidden files in `dir`: what a run writing reports has under way.
std::vector<std::string> hidden_files(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(".")) names.push_back(e.path().filename());
    return names;
}

// Starts the program in `dir` with `args`; kills it (SIGKILL) once a hidden file shows there.
// False when the run ended before any showed.
bool kill_while_writing(const fs::path& dir, const std::vector<std::string>& args) {
    std::fflush(stdout);  // else the child prints what the test has not flushed yet
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        std::vector<std::string> texts{CORVANTIS_EXE};
        texts.insert(texts.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& t : texts) argv.push_back(t.data());
        argv.push_back(nullptr);
        if (freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    for (;;) {
        if (!hidden_files(dir).empty()) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return true;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

TEST(KilledRun, ItsLeftoversGoWithTheNextCompleteRun) {
    test::TempDir dir;
    const std::string example =
        test::read_file(test::source_dir() / "examples" / "Q1_2026-27_Form140.txt");
    std::vector<std::string> args{"--jobs", "4", "--keep-going", "--portfolio", "p.xlsx"};
    for (int i = 0; i < 200; ++i) {
        std::string name = "s";  // built piece by piece: g++ 12 warns falsely on "s" + string
        name += std::to_string(i);
        name += ".txt";
        test::write_file(dir.path / name, example);
        args.push_back(name);
    }
    bool killed = false;
    for (int attempt = 0; attempt < 5 && !killed; ++attempt)
        killed = kill_while_writing(dir.path, args) && !hidden_files(dir.path).empty();
    ASSERT_TRUE(killed) << "no run was caught writing";

    const test::RunOutcome complete = test::run_program(CORVANTIS_EXE, args, dir.path);
    EXPECT_EQ(complete.status, 0) << complete.err;
    EXPECT_EQ(hidden_files(dir.path), std::vector<std::string>{});
    std::size_t reports = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        const std::string name = e.path().filename().string();
        if (name.ends_with("_Corvantis.xlsx")) ++reports;
        EXPECT_TRUE(name.ends_with(".txt") || name.ends_with("_Corvantis.xlsx") || name == "p.xlsx")
            << name;
    }
    EXPECT_EQ(reports, 200u);
}

}  // namespace
}  // namespace corvantis

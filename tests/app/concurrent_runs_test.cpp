// Several runs over one folder at once, and a run beside a living writer of the same report:
// each run leaves every report it announced, whole; none deletes another's report or its files
// being written, and none fails because of the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/utf8_path.hpp"
#include "report/save_file.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

namespace fs = std::filesystem;

const fs::path EXE = CORVANTIS_EXE;

// A folder of `count` copies of the example statement, s01.txt on, and "bad.txt", which is not
// a statement.
struct Folder {
    test::TempDir dir;
    std::vector<std::string> statements;
    explicit Folder(int count) {
        const std::string example =
            test::read_file(test::source_dir() / "examples" / "Q1_2026-27_Form140.txt");
        for (int i = 1; i <= count; ++i) {
            const std::string name = (i < 10 ? "s0" : "s") + std::to_string(i) + ".txt";
            test::write_file(dir.path / name, example);
            statements.push_back(name);
        }
        test::write_file(dir.path / "bad.txt", "not a statement\n");
    }
    // The file names in the folder.
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path))
            names.insert(e.path().filename().string());
        return names;
    }
};

// The reports a run's summaries announce, by file name.
std::vector<std::string> announced(const std::string& out) {
    std::vector<std::string> names;
    const std::regex report_line("Report: (.*[.]xlsx)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), report_line);
         it != std::sregex_iterator(); ++it)
        names.push_back(fs::path(path_of_utf8((*it)[1].str())).filename().string());
    return names;
}

TEST(ConcurrentRuns, TwoRunsOverOneFolderNeverDeleteTheOthersReportsNorFailForIt) {
    Folder f(24);
    std::vector<std::string> whole = {"--jobs", "4"}, stopping = {"--jobs", "4"};
    for (std::size_t i = 0; i < f.statements.size(); ++i) {
        whole.push_back(f.statements[i]);
        if (i == f.statements.size() / 3) stopping.push_back("bad.txt");
        stopping.push_back(f.statements[i]);
    }
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Half the statements have a report from before, half none.
        for (const std::string& name : f.files())
            if (name.ends_with(".xlsx") && name[2] % 2 == 0) fs::remove(f.dir.path / name);
        test::RunOutcome a, b;
        std::thread other([&] { b = test::run_program(EXE, stopping, f.dir.path); });
        a = test::run_program(EXE, whole, f.dir.path);
        other.join();
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(a.err, "");
        EXPECT_EQ(b.status, 1);
        EXPECT_EQ(b.err,
                  "corvantis: bad.txt: This does not look like an eTDS statement text file (FH/BH "
                  "record missing).\n");
        const std::set<std::string> left = f.files();
        ASSERT_EQ(announced(a.out).size(), f.statements.size());
        for (const std::string& report : announced(a.out + b.out))
            EXPECT_TRUE(left.count(report)) << report << " announced, then gone";
        for (const std::string& name : left)
            EXPECT_TRUE(name.ends_with(".txt") || name.ends_with("_Corvantis.xlsx")) << name;
    }
}

// A writer of a report that lives (this test, holding its temporary file) while the program
// writes the same report: the program takes another temporary name and leaves the writer's
// files alone, and removes what a writer since gone left under that report's names.
TEST(ConcurrentRuns, ARunLeavesALivingWritersFilesAndRemovesAGoneWritersOnes) {
    Folder f(1);
    const fs::path report = f.dir.path / "s01_PNEK40217C_140_Q1_Corvantis.xlsx";
    TempFileBeside living(report);
    test::write_file(living.path(), "being written");
    const fs::path gone_temp = f.dir.path / ".s01_PNEK40217C_140_Q1_Corvantis.xlsx.3.corvantis-tmp";
    const fs::path gone_claim = fs::path(gone_temp).replace_extension(".corvantis-lock");
    test::write_file(gone_temp, "a killed writer's report");
    test::write_file(gone_claim, "");

    const test::RunOutcome run = test::run_program(EXE, {"s01.txt"}, f.dir.path);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(test::read_file(report), "being written");
    EXPECT_EQ(test::read_file(living.path()), "being written");
    EXPECT_FALSE(fs::exists(gone_temp));
    EXPECT_FALSE(fs::exists(gone_claim));
    living.commit();
    EXPECT_EQ(test::read_file(report), "being written");
    EXPECT_EQ(f.files(), (std::set<std::string>{"bad.txt", "s01.txt", report.filename().string()}));
}

}  // namespace
}  // namespace corvantis

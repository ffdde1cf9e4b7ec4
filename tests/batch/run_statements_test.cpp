// One run of statements for both front ends: the observer sees each statement start and end in
// the order run, failures are outcomes, the run stops or goes on as asked, and the portfolio is
// written where it is asked for, its failure kept rather than thrown.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "base/utf8_path.hpp"
#include "batch/portfolio_name.hpp"
#include "batch/run_statements.hpp"
#include "settings/load_settings.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::bh;
using test::cd;
using test::dd;
using test::fh;

std::string quarter_statement(const std::string& quarter, const std::string& tds) {
    return test::statement({fh("20072026"), bh("1", "140", quarter), cd(1, 1, tds),
                            dd(1, "ZQXPA1003M", "ASHA RAO", "1027", "05052026", "100000", tds)});
}

// Notes what the run tells it, one line per call, and stops the run when asked to.
struct Recorder : RunObserver {
    std::vector<std::string> calls;
    std::vector<std::string> summaries;  // of the statements forecast
    std::optional<Stage> stop_at;
    bool stopping = false;

    void started(std::size_t turn, std::size_t item) override {
        calls.push_back("started " + std::to_string(turn) + " " + std::to_string(item));
    }
    void report(const ProgressStep& step) override {
        stopping = stopping || (stop_at && step.stage == *stop_at);
    }
    bool cancelled() const override { return stopping; }
    void outcome(const StatementOutcome& outcome, RunOutput* forecast) override {
        calls.push_back("outcome " + outcome.statement + (outcome.ok() ? " ok" : " failed"));
        ASSERT_EQ(forecast != nullptr, outcome.ok());
        if (forecast) summaries.push_back(forecast->summary);
    }
    void finished(const RunEnd& end) override {
        calls.push_back("finished " + std::to_string(end.outcomes.size()));
    }
};

// A folder of statements: a good Q2, one that is not a statement, a good Q1 of the same
// deductor.
struct Folder {
    test::TempDir dir;
    std::vector<BatchItem> items;
    Folder() {
        test::write_file(dir.path / "q2.txt", quarter_statement("Q2", "10.00"));
        test::write_file(dir.path / "bad.txt", "not a statement\n");
        test::write_file(dir.path / "q1.txt", quarter_statement("Q1", "1000.00"));
        for (const char* name : {"q2.txt", "bad.txt", "q1.txt"})
            items.push_back({utf8_of_path(dir.path / name), {}});
    }
    std::string shown(const char* name) const { return utf8_of_path(dir.path / name); }
};

Settings built_in() {
    return default_settings();
}

TEST(RunStatements, TheObserverFollowsEachStatementAndTheRunGoesOnOrStopsAsAsked) {
    Folder f;
    f.items.insert(f.items.begin() + 1, {"*.txt", "No file matches this pattern."});
    RunOptions options;
    options.keep_going = true;
    Recorder seen;
    const RunEnd end = run_statements(f.items, options, seen, built_in);
    EXPECT_EQ(seen.calls,
              (std::vector<std::string>{"started 0 0", "outcome " + f.shown("q2.txt") + " ok",
                                        "started 1 1", "outcome *.txt failed", "started 2 2",
                                        "outcome " + f.shown("bad.txt") + " failed", "started 3 3",
                                        "outcome " + f.shown("q1.txt") + " ok", "finished 4"}));
    ASSERT_EQ(end.outcomes.size(), 4u);
    EXPECT_EQ(end.outcomes[1].error, "No file matches this pattern.");
    EXPECT_EQ(end.statements, 4u);
    EXPECT_EQ(end.failed, 2u);
    EXPECT_FALSE(end.all_done());
    EXPECT_FALSE(end.portfolio);

    // A run that does not keep its outcomes (the command line's) tells the observer the same
    // and still counts them: the exit status comes from the counts.
    options.keep_outcomes = false;
    for (const std::size_t jobs : {1u, 2u}) {
        options.jobs = jobs;
        Recorder counted;
        const RunEnd counts = run_statements(f.items, options, counted, built_in);
        std::vector<std::string> calls = seen.calls;
        calls.back() = "finished 0";
        EXPECT_EQ(counted.calls, calls);
        EXPECT_EQ(counts.statements, 4u);
        EXPECT_EQ(counts.failed, 2u);
        EXPECT_FALSE(counts.all_done());
        Recorder good;
        EXPECT_TRUE(run_statements({f.items[0], f.items[3]}, options, good, built_in).all_done());
    }
    options.jobs = 0;

    // Without keep_going the run ends with the first failure; what ran is still handed over,
    // and the portfolio takes the outcomes even when the run keeps none for its caller.
    Recorder stopped;
    options.keep_going = false;
    options.portfolio = f.dir.path / "p.xlsx";
    const RunEnd short_end = run_statements(f.items, options, stopped, built_in);
    EXPECT_EQ(stopped.calls.back(), "finished 2");
    EXPECT_EQ(short_end.failed, 1u);
    EXPECT_EQ(short_end.portfolio, f.dir.path / "p.xlsx");
    EXPECT_TRUE(std::filesystem::exists(f.dir.path / "p.xlsx"));
}

TEST(RunStatements, OneStatementGivesTheReportAndSummaryOfARunAlone) {
    Folder f;
    Recorder seen;
    const RunEnd end = run_statements({f.items[0]}, {}, seen, built_in);
    ASSERT_EQ(seen.summaries.size(), 1u);
    const RunOutput alone = run(f.dir.path / "q2.txt", built_in(), local_now());
    EXPECT_EQ(seen.summaries[0], alone.summary);
    EXPECT_EQ(end.outcomes[0].report_path, alone.report_path);
    EXPECT_TRUE(end.all_done());
}

TEST(RunStatements, ByTaxYearTheQuartersRunInOrder) {
    Folder f;
    RunOptions options;
    options.keep_going = true;
    options.tax_year = true;
    Recorder seen;
    const RunEnd end = run_statements({f.items[0], f.items[2]}, options, seen, built_in);
    EXPECT_EQ(seen.calls[0], "started 0 1");
    EXPECT_EQ(seen.calls[2], "started 1 0");
    ASSERT_EQ(end.outcomes.size(), 2u);
    EXPECT_EQ(end.outcomes[0].year_group, "Group 1: Q1, 1 of 2");
}

TEST(RunStatements, APortfolioBesideTheFirstOfSeveralAndItsFailureKept) {
    Folder f;
    RunOptions options;
    options.keep_going = true;
    options.portfolio_beside_first = true;
    Recorder one;
    EXPECT_FALSE(run_statements({f.items[0]}, options, one, built_in).portfolio);
    Recorder several;
    const RunEnd end = run_statements(f.items, options, several, built_in);
    ASSERT_TRUE(end.portfolio) << end.portfolio_error;
    EXPECT_EQ(end.portfolio->parent_path(), f.dir.path);
    EXPECT_TRUE(std::regex_match(end.portfolio->filename().string(),
                                 std::regex(R"(Corvantis_Portfolio_\d{4}-\d\d-\d\d_\d{6}\.xlsx)")));
    EXPECT_TRUE(std::filesystem::exists(*end.portfolio));
    constexpr LocalTime NOON_AND_A_BIT{Date{std::chrono::year{2026} / 12 / 6}, 12, 0, 5};
    EXPECT_EQ(portfolio_path(f.dir.path / "q2.txt", NOON_AND_A_BIT),
              f.dir.path / "Corvantis_Portfolio_2026-12-06_120005.xlsx");

    // A portfolio that cannot be written: the statements' outcomes stand, the reason is kept.
    std::filesystem::create_directory(f.dir.path / "taken.xlsx");
    options.portfolio = f.dir.path / "taken.xlsx";
    Recorder blocked;
    const RunEnd failed = run_statements(f.items, options, blocked, built_in);
    EXPECT_FALSE(failed.portfolio);
    EXPECT_NE(failed.portfolio_error, "");
    EXPECT_EQ(failed.outcomes.size(), 3u);
    EXPECT_EQ(blocked.calls.back(), "finished 3");
}

TEST(RunStatements, CancelledAndTheSettingsFailurePassThrough) {
    Folder f;
    for (const Stage stage : {Stage::Settings, Stage::Checking}) {
        SCOPED_TRACE(static_cast<int>(stage));
        Recorder seen;
        seen.stop_at = stage;
        EXPECT_THROW(run_statements(f.items, {}, seen, built_in), Cancelled);
        EXPECT_TRUE(seen.calls.empty() || seen.calls.back().starts_with("started"));
    }
    Recorder seen;
    EXPECT_THROW(
        run_statements(f.items, {}, seen, []() -> Settings { throw Error("bad settings"); }),
        Error);
    EXPECT_TRUE(seen.calls.empty());
}

// The files in `dir`, by name: the bytes of a statement, whether a workbook is empty (a workbook
// names the moment it was written).
std::map<std::string, std::string> files_in(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        files[name] = name.ends_with(".txt") ? test::read_file(e.path())
                                             : std::to_string(e.file_size() > 0);
    }
    return files;
}

// Several statements at once change nothing the run gives: the observer's calls in the same
// order, the same outcomes, and the same files left, also when the run stops at a failure
// (the reports of the statements after it are not left, and an earlier report of one of them
// stays as it was) and by tax year.
TEST(RunStatements, SeveralAtOnceGiveWhatOneByOneGives) {
    struct Case {
        const char* name;
        bool keep_going;
        bool tax_year;
    };
    for (const Case c : {Case{"keep going", true, false}, Case{"stop at a failure", false, false},
                         Case{"by tax year", true, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> calls[2];
        std::vector<std::string> summaries[2];
        std::map<std::string, std::string> files[2];
        for (const std::size_t jobs : {1u, 2u}) {
            Folder f;
            for (const char* name : {"q3.txt", "q4.txt", "q2b.txt"}) {
                const std::string quarter = name[1] == '2' ? "Q2" : std::string("Q") + name[1];
                test::write_file(f.dir.path / name, quarter_statement(quarter, "5.00"));
                f.items.push_back({utf8_of_path(f.dir.path / name), {}});
            }
            // An earlier report of a statement after the failure, which a stopped run leaves.
            Recorder first;
            RunOptions once;
            once.jobs = 1;
            const auto earlier = run_statements({f.items[3]}, once, first, built_in).outcomes[0];
            const std::string earlier_bytes = test::read_file(earlier.report_path);
            RunOptions options;
            options.keep_going = c.keep_going;
            options.tax_year = c.tax_year;
            options.jobs = jobs;
            options.portfolio = f.dir.path / "p.xlsx";
            Recorder seen;
            run_statements(f.items, options, seen, built_in);
            if (!c.keep_going) {
                EXPECT_EQ(test::read_file(earlier.report_path), earlier_bytes);
            }
            calls[jobs - 1] = seen.calls;
            const std::string folder = utf8_of_path(f.dir.path);
            for (std::string& line : calls[jobs - 1])  // the folders differ
                if (const auto at = line.find(folder); at != std::string::npos)
                    line.replace(at, folder.size(), "DIR");
            summaries[jobs - 1] = seen.summaries;
            for (std::string& text : summaries[jobs - 1])
                text = text.substr(0, text.find("Report: "));
            files[jobs - 1] = files_in(f.dir.path);
            files[jobs - 1].erase("p.xlsx");  // names the run's moment
        }
        EXPECT_EQ(calls[1], calls[0]);
        EXPECT_EQ(summaries[1], summaries[0]);
        EXPECT_EQ(files[1], files[0]);
    }
}

// A statement given twice around one that fails, as overlapping wildcards give: the report
// announced for its first turn stays, at any number of jobs, and nothing else is left; the turn
// after the failure, forecast ahead of it, leaves no temporary file.
TEST(RunStatements, AReportAnnouncedStaysWhenTheSameStatementComesAgainAfterAFailure) {
    for (const std::size_t jobs : {1u, 2u, 3u}) {
        SCOPED_TRACE(jobs);
        Folder f;
        const BatchItem q1 = f.items[2], bad = f.items[1];
        RunOptions options;
        options.jobs = jobs;
        Recorder seen;
        const RunEnd end = run_statements({q1, bad, q1}, options, seen, built_in);
        ASSERT_EQ(end.outcomes.size(), 2u);
        ASSERT_TRUE(end.outcomes[0].ok());
        EXPECT_EQ(files_in(f.dir.path),
                  (std::map<std::string, std::string>{
                      {"q1.txt", test::read_file(f.dir.path / "q1.txt")},
                      {"q2.txt", test::read_file(f.dir.path / "q2.txt")},
                      {"bad.txt", "not a statement\n"},
                      {end.outcomes[0].report_path.filename().string(), "1"}}));
    }
}

// Cancelled at any step of any statement, several at once leave what one by one leaves: the
// reports of the statements before it, and none of the others.
TEST(RunStatements, SeveralAtOnceStopWhenCancelled) {
    for (const Stage stage : {Stage::Reading, Stage::Writing, Stage::Totals}) {
        SCOPED_TRACE(static_cast<int>(stage));
        std::map<std::string, std::string> left[2];
        for (const std::size_t jobs : {1u, 2u}) {
            Folder f;
            f.items.erase(f.items.begin() + 1);
            Recorder seen;
            seen.stop_at = stage;
            RunOptions options;
            options.jobs = jobs;
            EXPECT_THROW(run_statements(f.items, options, seen, built_in), Cancelled);
            left[jobs - 1] = files_in(f.dir.path);
        }
        EXPECT_EQ(left[1], left[0]);
    }
}

}  // namespace
}  // namespace corvantis

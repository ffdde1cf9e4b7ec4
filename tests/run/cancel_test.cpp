// A run reports its stages in order and, asked to stop at any of them, leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/progress.hpp"
#include "run/run.hpp"
#include "settings/load_settings.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::bh;
using test::cd;
using test::dd;
using test::fh;

// Rows enough for the row pass and the first detail sheet to pass more than one check point.
std::string many_rows(int rows) {
    // The challan line is told to expect `rows` rows, the same number the loop adds, so the two
    // must change together.
    std::vector<test::Line> lines{fh("20072026"), bh("1"), cd(1, rows, "1.00")};
    // Numbers run from 1 to `rows`; odd rows get the first PAN and even rows PANNOTAVBL, so 50
    // rows hold 25 of each.
    for (int i = 1; i <= rows; ++i)
        lines.push_back(dd(i, i % 2 ? "ZQXPA1003M" : "PANNOTAVBL", "ASHA RAO", "1027", "05052026",
                           "100000", "10"));
    return test::statement(lines);
}

// Records every step and asks to stop once `stop_at` has been reported.
struct Recorder : Progress {
    // Left empty, nothing ever sets `stop`, and the recorder only watches.
    std::optional<Stage> stop_at;
    std::vector<ProgressStep> steps;
    // Never set back to false, so once a stop is asked for, every later cancelled() repeats it.
    bool stop = false;
    void report(const ProgressStep& step) override {
        steps.push_back(step);
        // The step is stored first, and the run learns of the request only when it next calls
        // cancelled(), not from report() itself.
        if (stop_at && step.stage == *stop_at) stop = true;
    }
    bool cancelled() const override { return stop; }
};

// Names only, without descending into subfolders; sorted because a directory iterator promises no
// order.
std::vector<std::string> files_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RunProgress, StagesComeInOrderAndTheReportIsTheSame) {
    test::TempDir dir;
    const auto statement = dir.path / "s.txt";
    // Ten rows beyond ROWS_PER_CHECK, so that a check point falls inside the rows and not only at
    // their ends.
    test::write_file(statement, many_rows(int(ROWS_PER_CHECK) + 10));
    // Both runs get one fixed moment, so the clock cannot make their summaries or report paths
    // differ.
    const LocalTime now{Date{std::chrono::year{2026}, std::chrono::month{8}, std::chrono::day{1}},
                        10, 0, 0};

    Recorder recorder;
    const RunOutput watched = run(statement, default_settings(), now, recorder);
    const std::string watched_summary = watched.summary;
    const std::string watched_bytes = test::read_file(watched.report_path);
    // The second run must find the folder as the first did, since it is expected to arrive at the
    // same report path.
    std::filesystem::remove(watched.report_path);
    const RunOutput plain = run(statement, default_settings(), now);
    EXPECT_EQ(plain.summary, watched_summary);
    EXPECT_EQ(plain.report_path, watched.report_path);

    ASSERT_FALSE(recorder.steps.empty());
    int stage = 0, part = 0, checking_points = 0, writing_first_sheet = 0;
    // -1 lies below any real fraction, so the first one measured passes the comparison.
    double fraction = -1, reading_done = -1;
    for (const ProgressStep& step : recorder.steps) {
        EXPECT_GE(static_cast<int>(step.stage), stage) << "stages go forward";
        // Each stage measures itself afresh: Reading may end at 1.0 and Checking then start lower
        // without counting as a step back.
        if (static_cast<int>(step.stage) > stage) fraction = -1;
        stage = static_cast<int>(step.stage);
        // A Reading step with a negative fraction carries no measure and is passed over.
        if (step.stage == Stage::Reading && step.fraction >= 0) {
            EXPECT_GE(step.fraction, fraction);
            fraction = step.fraction;
            reading_done = step.fraction;
        }
        if (step.stage == Stage::Checking) {
            EXPECT_GE(step.fraction, fraction);
            fraction = step.fraction;
            ++checking_points;
        }
        if (step.stage == Stage::Writing) {
            // `part` is not reset between steps, so a return to an earlier sheet fails here, and
            // the 8 expected after the loop means the last sheet was reached.
            EXPECT_GE(step.part, part);
            EXPECT_EQ(step.parts, 8);
            part = step.part;
            writing_first_sheet += step.part == 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(recorder.steps.front().stage, Stage::Reading);
    EXPECT_EQ(recorder.steps.back().stage, Stage::Saving);
    EXPECT_EQ(part, 8);
    EXPECT_DOUBLE_EQ(reading_done, 1.0);  // reading measured to its end
    EXPECT_GE(checking_points, 3);        // start, a check point within the rows, the end
    EXPECT_GE(writing_first_sheet, 2);    // the short deductions run past a check point
}

TEST(RunProgress, CancelledAtAnyStageLeavesNoReportNorTemporaryFile) {
    for (const Stage stage : {Stage::Reading, Stage::Checking, Stage::Writing, Stage::Saving}) {
        SCOPED_TRACE(static_cast<int>(stage));
        test::TempDir dir;
        const auto statement = dir.path / "s.txt";
        // Fifty rows are enough here, as the stop is asked for at a stage's first step, not at a
        // check point within it.
        test::write_file(statement, many_rows(50));
        Recorder recorder;
        recorder.stop_at = stage;
        // `stop` turns true only inside report(), so even for Saving the run has to ask
        // cancelled() again after announcing the stage.
        EXPECT_THROW(run(statement, default_settings(), local_now(), recorder), Cancelled);
        // Comparing the whole listing catches a leftover file under any name, and also shows that
        // the statement itself survives.
        EXPECT_EQ(files_in(dir.path), std::vector<std::string>{"s.txt"});
    }
}

}  // namespace
}  // namespace corvantis

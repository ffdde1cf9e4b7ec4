// How soon Cancel takes effect: runs one statement once for each stage of a run, asks it to
// stop a moment into that stage from another thread, as the window's Cancel does, and prints how
// long the run took from the request to stopping, and whether anything was left beside the
// statement.
//   bench_cancel_latency STATEMENT
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string_view>
#include <thread>

#include "base/local_time.hpp"
#include "run/run.hpp"
#include "settings/load_settings.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Asks the run to stop, as a user clicking Cancel would, a fifth of a second after `stage`
// began (or at once for a stage that reports only its start).
class StopAt : public corvantis::Progress {
  public:
    explicit StopAt(corvantis::Stage stage) : stage_(stage) {}
    ~StopAt() override {
        if (clicker_.joinable()) clicker_.join();
    }
    void report(const corvantis::ProgressStep& step) override {
        if (step.stage != stage_ || clicker_.joinable()) return;
        const bool at_once = stage_ == corvantis::Stage::Saving;
        clicker_ = std::thread([this, at_once] {
            if (!at_once) std::this_thread::sleep_for(std::chrono::milliseconds(200));
            asked_at = Clock::now();
            asked_ = true;
        });
        if (at_once) clicker_.join();
    }
    bool cancelled() const override { return asked_; }
    Clock::time_point asked_at;

  private:
    corvantis::Stage stage_;
    std::thread clicker_;
    std::atomic<bool> asked_{false};
};

std::set<std::filesystem::path> files_in(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.insert(entry.path());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_cancel_latency STATEMENT\n");
        return 2;
    }
    const std::filesystem::path statement = std::filesystem::absolute(argv[1]);
    const corvantis::Settings settings = corvantis::default_settings();
    constexpr const char* NAMES[] = {"settings", "reading", "checking", "writing", "saving"};
    int status = 0;
    for (const corvantis::Stage stage : {corvantis::Stage::Reading, corvantis::Stage::Checking,
                                         corvantis::Stage::Writing, corvantis::Stage::Saving}) {
        const auto before = files_in(statement.parent_path());
        StopAt progress(stage);
        const auto start = Clock::now();
        const char* outcome = "finished";
        try {
            corvantis::run(statement, settings, corvantis::local_now(), progress);
        } catch (const corvantis::Cancelled&) {
            outcome = "cancelled";
        }
        const auto end = Clock::now();
        const bool clean = files_in(statement.parent_path()) == before;
        const double latency = std::string_view(outcome) == "cancelled"
                                   ? std::chrono::duration<double>(end - progress.asked_at).count()
                                   : -1;
        std::printf("stage=%s outcome=%s run_s=%.3f cancel_latency_s=%.3f left_nothing=%s\n",
                    NAMES[static_cast<int>(stage)], outcome,
                    std::chrono::duration<double>(end - start).count(), latency,
                    clean ? "yes" : "no");
        if (!clean) status = 1;
    }
    return status;
}

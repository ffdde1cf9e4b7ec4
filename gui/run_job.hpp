// A forecast of the window on a thread of its own, so that the window stays live: it keeps the
// latest progress step and which statement the run is at for the window to show, the request to
// stop for the run to see, and what the run came to for the window to take over at its end.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "batch/run_statements.hpp"

namespace corvantis {

// What a forecast of the window came to.
struct WindowRun {
    RunEnd end;
    // With one statement that was forecast: its run, with the Result and totals the result view
    // shows.
    std::optional<RunOutput> single;
};

class RunJob : public RunObserver {
  public:
    // Starts run_statements(`items`, `options`, this job, `load_settings`) on a new thread.
    // `watch` (may be empty) sees every step on that thread; `ended` (may be empty) is called
    // there when the run has returned or failed. Neither may touch a widget.
    RunJob(std::vector<BatchItem> items, RunOptions options,
           std::function<Settings()> load_settings, std::function<void(const ProgressStep&)> watch,
           std::function<void()> ended);
    // Asks the run to stop and waits for it.
    ~RunJob() override;
    RunJob(const RunJob&) = delete;
    RunJob& operator=(const RunJob&) = delete;

    // Asks the run to stop at its next check point.
    void cancel() { cancel_ = true; }
    bool done() const { return done_; }
    ProgressStep latest() const;
    // How many statements the run has begun before the one it is at, and that one's place among
    // the items.
    std::size_t turn() const { return turn_; }
    std::size_t item() const { return item_; }
    // Waits for the run to end; then rethrows its failure (Cancelled, the settings' error), or
    // hands over what it came to.
    WindowRun join();

    void report(const ProgressStep& step) override;
    bool cancelled() const override { return cancel_; }
    void started(std::size_t turn, std::size_t item) override;
    void outcome(const StatementOutcome& outcome, RunOutput* forecast) override;
    void finished(const RunEnd& end) override;

  private:
    const std::vector<BatchItem> items_;
    const RunOptions options_;
    mutable std::mutex mutex_;
    ProgressStep latest_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::atomic<std::size_t> turn_{0};
    std::atomic<std::size_t> item_{0};
    WindowRun result_;  // written by the run's thread, read after it has ended
    std::exception_ptr error_;
    std::function<void(const ProgressStep&)> watch_;
    std::thread thread_;
};

}  // namespace corvantis

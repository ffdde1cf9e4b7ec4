// A piece of the window's work on a thread of its own, so that the window stays live: it keeps
// the latest progress step for the window to show and the request to stop for the work to see.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "base/progress.hpp"

namespace corvantis {

class RunJob : public Progress {
  public:
    // Starts `work` on a new thread with this job as its Progress. `watch` (may be empty) sees
    // every step on that thread; `finished` (may be empty) is called there when `work` has
    // returned or failed. Neither may touch a widget.
    RunJob(std::function<void(Progress&)> work, std::function<void(const ProgressStep&)> watch,
           std::function<void()> finished);
    // Asks the work to stop and waits for it.
    ~RunJob() override;
    RunJob(const RunJob&) = delete;
    RunJob& operator=(const RunJob&) = delete;

    // Asks the work to stop at its next check point.
    void cancel() { cancel_ = true; }
    bool finished() const { return finished_; }
    ProgressStep latest() const;
    // Waits for the work to end; then rethrows its failure, if any.
    void join();

    void report(const ProgressStep& step) override;
    bool cancelled() const override { return cancel_; }

  private:
    mutable std::mutex mutex_;
    ProgressStep latest_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::exception_ptr error_;
    std::function<void(const ProgressStep&)> watch_;
    std::thread thread_;
};

}  // namespace corvantis

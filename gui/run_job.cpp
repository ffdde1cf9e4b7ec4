#include "gui/run_job.hpp"

#include <utility>

namespace corvantis {

RunJob::RunJob(std::function<void(Progress&)> work, std::function<void(const ProgressStep&)> watch,
               std::function<void()> finished)
    : watch_(std::move(watch)) {
    thread_ = std::thread([this, work = std::move(work), finished = std::move(finished)] {
        try {
            work(*this);
        } catch (...) {
            error_ = std::current_exception();
        }
        finished_ = true;
        if (finished) finished();
    });
}

RunJob::~RunJob() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

ProgressStep RunJob::latest() const {
    const std::lock_guard lock(mutex_);
    return latest_;
}

void RunJob::join() {
    if (thread_.joinable()) thread_.join();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void RunJob::report(const ProgressStep& step) {
    {
        const std::lock_guard lock(mutex_);
        latest_ = step;
    }
    if (watch_) watch_(step);
}

}  // namespace corvantis

/*
 * Runs a batch on a second thread and keeps its news for the window's thread. Progress goes
 * through a mutex, flags and positions through atomics; the result and the error are plain
 * members, to be read only once the thread is joined, as join does. The destructor joins too,
 * since the thread uses this object's members to its end.
 */
#include "gui/run_job.hpp"

#include <utility>

namespace corvantis {

RunJob::RunJob(std::vector<BatchItem> items, RunOptions options,
               std::function<Settings()> load_settings,
               std::function<void(const ProgressStep&)> watch, std::function<void()> ended)
    : items_(std::move(items)), options_(std::move(options)), watch_(std::move(watch)) {
    thread_ = std::thread([this, load = std::move(load_settings), ended = std::move(ended)] {
        try {
            run_statements(items_, options_, *this, load);
        } catch (...) {
            error_ = std::current_exception();
        }
        // Set before ended is called, so whoever that call wakes already finds done() true.
        done_ = true;
        if (ended) ended();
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

WindowRun RunJob::join() {
    if (thread_.joinable()) thread_.join();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return std::move(result_);
}

void RunJob::report(const ProgressStep& step) {
    {
        const std::lock_guard lock(mutex_);
        latest_ = step;
    }
    // Called with the lock released, so that watch may call latest() without a deadlock.
    if (watch_) watch_(step);
}

void RunJob::started(std::size_t turn, std::size_t item) {
    item_ = item;
    turn_ = turn;
}

void RunJob::outcome(const StatementOutcome&, RunOutput* forecast) {
    // The result view shows a single statement's Result; several show their outcomes only.
    if (items_.size() == 1 && forecast != nullptr) result_.single = std::move(*forecast);
}

void RunJob::finished(const RunEnd& end) {
    result_.end = end;
}

}  // namespace corvantis

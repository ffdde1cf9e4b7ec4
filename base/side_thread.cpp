/*
 * Hands one piece at a time to a kept thread through `piece_`: run_beside sets it under the lock
 * and wakes the thread, and serve runs it and sets it back to null, which tells the waiting caller
 * it is done. Both directions share one condition variable, told apart by what each side waits
 * for.
 */
#include "base/side_thread.hpp"

#include <system_error>

namespace corvantis {

SideThread::~SideThread() {
    // Not joinable when no piece was worth a thread or the start failed; a join would then throw.
    if (!thread_.joinable()) return;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// The kept thread: runs each piece handed to it, until asked to stop.
void SideThread::serve() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        changed_.wait(guard, [&] { return piece_ != nullptr || stopping_; });
        // Woken without a piece means stopping; a piece still set is run first.
        if (piece_ == nullptr) return;
        const std::function<void()>& piece = *piece_;
        guard.unlock();
        std::exception_ptr error;
        try {
            piece();
        } catch (...) {
            error = std::current_exception();
        }
        guard.lock();
        // Stored before the lock is released, so a caller that sees `piece_` null also sees this
        // piece's error.
        piece_error_ = error;
        piece_ = nullptr;
        changed_.notify_all();
    }
}

void SideThread::run_beside(const std::function<void()>& side, const std::function<void()>& main,
                            bool worth_a_thread) {
    if (worth_a_thread && !started_) {
        // Set before the attempt, so a start that failed is not tried again for later pieces.
        started_ = true;
        try {
            thread_ = std::thread([this] { serve(); });
        } catch (const std::system_error&) {  // no second thread to be had: this one does all
        }
    }
    if (!worth_a_thread || !thread_.joinable()) {
        std::exception_ptr side_error;
        try {
            side();
        } catch (...) {
            side_error = std::current_exception();
        }
        main();  // its exception first, as when the side runs beside it
        if (side_error) std::rethrow_exception(side_error);
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(lock_);
        piece_ = &side;
        piece_error_ = nullptr;
    }
    changed_.notify_all();
    // Held until the side is done: `piece_` points at the caller's function, which must outlive
    // its run.
    std::exception_ptr main_error;
    try {
        main();
    } catch (...) {
        main_error = std::current_exception();
    }
    std::exception_ptr side_error;
    {
        std::unique_lock<std::mutex> guard(lock_);
        changed_.wait(guard, [&] { return piece_ == nullptr; });
        side_error = piece_error_;
    }
    if (main_error) std::rethrow_exception(main_error);
    if (side_error) std::rethrow_exception(side_error);
}

}  // namespace corvantis

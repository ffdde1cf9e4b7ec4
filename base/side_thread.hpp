// A second thread kept for work run beside this one piece after piece.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace corvantis {

// Statement lines or rows below which a piece of work runs on one thread: reading or checking
// 4,096 rows takes about as long as starting a thread under Wine.
inline constexpr std::size_t ROWS_WORTH_A_THREAD = 4096;

// Runs pieces of work on a thread of its own, started at the first piece and kept until the
// SideThread goes: starting a thread for every piece costs tens of microseconds on Linux and
// about a millisecond under Wine, which a large statement read in batches would pay for each.
class SideThread {
  public:
    SideThread() = default;
    ~SideThread();
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    // As run_beside: `side` on the kept thread while `main` runs on this one, returning when
    // both are done; an exception of either is thrown here, the main one first. Without a second
    // thread (none can be started), or when the piece is not `worth_a_thread`, both run here,
    // `side` first.
    void run_beside(const std::function<void()>& side, const std::function<void()>& main,
                    bool worth_a_thread = true);

  private:
    void serve();

    std::mutex lock_;
    std::condition_variable changed_;
    const std::function<void()>* piece_ = nullptr;  // the side's piece, until it is done
    std::exception_ptr piece_error_;
    bool stopping_ = false;  // the thread is to end
    bool started_ = false;   // whether starting the thread was tried
    std::thread thread_;
};

}  // namespace corvantis

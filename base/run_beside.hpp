// Two pieces of work at once, on the two cores a desktop has at the least.
#pragma once

#include <functional>

namespace corvantis {

// Runs `side` on a thread of its own while `main` runs on this one, and returns when both are
// done; an exception of either is thrown here, the main one first. Without a second thread, or
// when the work is too small to be `worth_a_thread` (starting one takes tens of microseconds on
// Linux and about a millisecond under Wine), both run here, `side` first.
void run_beside(const std::function<void()>& side, const std::function<void()>& main,
                bool worth_a_thread = true);

}  // namespace corvantis

// Two pieces of work at once, on the two cores a desktop has at the least.
#pragma once

#include <functional>

namespace corvantis {

// Runs `side` on a thread of its own while `main` runs on this one, and returns when both are
// done; an exception of either is thrown here, the main one first. Without a second thread
// both run here, one after the other.
void run_beside(const std::function<void()>& side, const std::function<void()>& main);

}  // namespace corvantis

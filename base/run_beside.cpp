/*
 * Each call makes a SideThread and drops it, so its thread is joined before the return.
 */
#include "base/run_beside.hpp"

#include "base/side_thread.hpp"

namespace corvantis {

void run_beside(const std::function<void()>& side, const std::function<void()>& main,
                bool worth_a_thread) {
    SideThread once;
    once.run_beside(side, main, worth_a_thread);
}

}  // namespace corvantis

// Items run on several threads and handed back in order: each result is released once
// delivered, so that a long run holds only the results still to deliver, and the threads run
// only a few items ahead of the one awaited.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "batch/ordered_pool.hpp"

namespace corvantis {
namespace {

// A result that keeps count of how many of its kind are alive.
struct Counted {
    std::shared_ptr<std::atomic<int>> alive;
    explicit Counted(std::shared_ptr<std::atomic<int>> a) : alive(std::move(a)) { ++*alive; }
    Counted(Counted&& other) noexcept : alive(other.alive) { ++*alive; }
    Counted& operator=(Counted&& other) noexcept {
        alive = other.alive;
        return *this;
    }
    Counted(const Counted&) = delete;
    ~Counted() { --*alive; }
};

TEST(OrderedPool, ADeliveredResultIsReleasedAndTheThreadsStayFewItemsAhead) {
    constexpr std::size_t COUNT = 200, JOBS = 3;
    std::vector<std::size_t> units(COUNT);
    for (std::size_t k = 0; k < COUNT; ++k) units[k] = k;
    struct Case {
        const char* name;
        std::size_t stop_after;  // deliver returns false after this item; COUNT for none
    };
    for (const Case c : {Case{"every item delivered", COUNT}, Case{"stopped at item 50", 50}}) {
        SCOPED_TRACE(c.name);
        const auto alive = std::make_shared<std::atomic<int>>(0);
        std::atomic<std::size_t> awaited{0}, furthest_ahead{0};
        std::size_t delivered = 0;
        int most_alive = 0;
        run_in_order<Counted>(
            COUNT, JOBS, units,
            [&](std::size_t k, const PoolState&) {
                const std::size_t past = k - std::min(k, awaited.load());
                std::size_t seen = furthest_ahead.load();
                while (past > seen && !furthest_ahead.compare_exchange_weak(seen, past)) {
                }
                return Counted(alive);
            },
            [&](std::size_t k) {
                awaited = k;
                return true;
            },
            [&](std::size_t k, Counted&) {
                most_alive = std::max(most_alive, alive->load());
                ++delivered;
                return k < c.stop_after;
            });
        EXPECT_EQ(delivered, std::min(COUNT, c.stop_after + 1));
        EXPECT_EQ(*alive, 0) << "a result not delivered outlived the run";
        // Held at once: those started ahead of the one awaited, never every one delivered.
        EXPECT_LE(most_alive, int(AHEAD_PER_JOB * JOBS + JOBS));
        EXPECT_LE(furthest_ahead.load(), AHEAD_PER_JOB * JOBS);
    }
}

}  // namespace
}  // namespace corvantis

// Work items run on several threads and handed back in order: the items are taken in units of
// consecutive items (a unit's items run one after another on one thread), and the calling thread
// receives each item's result in item order, as soon as it and every item before it are done.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/progress.hpp"

namespace corvantis {

// How many items per thread an ordered run may run ahead of the one it waits for.
constexpr std::size_t AHEAD_PER_JOB = 2;

// What the items of an ordered run share: whether to stop.
struct PoolState {
    std::atomic<bool> stop{false};
};

// Runs work(k, state) for every item k in [0, count) on `jobs` threads, unit by unit in order:
// `unit_starts` lists the first item of each unit, ascending from 0. On the calling thread,
// follow(k) is called while it waits for item k (at least once, the last time after the item is
// done), and deliver(k, result) then takes the result; items are followed and delivered in
// order. When deliver returns false nothing more is delivered and the items not yet started are
// not run; when follow returns false the run stops and Cancelled is raised once every thread has
// ended. A result is destroyed once delivered, and every result made but not delivered before
// run_in_order returns or raises, so that a run holds only the results still to deliver. A unit
// starts only while its first item is fewer than AHEAD_PER_JOB x jobs items past the one
// awaited. An exception a work item raises is raised again when its turn to be delivered comes.
template <class T>
void run_in_order(std::size_t count, std::size_t jobs, const std::vector<std::size_t>& unit_starts,
                  const std::function<T(std::size_t, const PoolState&)>& work,
                  const std::function<bool(std::size_t)>& follow,
                  const std::function<bool(std::size_t, T&)>& deliver) {
    struct Slot {
        std::unique_ptr<T> result;
        std::exception_ptr error;
    };
    // The items done and not yet delivered: a long run holds only the few under way.
    std::map<std::size_t, Slot> slots;
    std::mutex lock;
    std::condition_variable changed;
    PoolState state;
    std::size_t next_unit = 0;
    std::size_t awaited = 0;  // the item the calling thread waits for
    const std::size_t ahead = AHEAD_PER_JOB * std::max<std::size_t>(jobs, 1);

    auto worker = [&] {
        for (;;) {
            std::size_t first = 0, end = 0;
            {
                std::unique_lock<std::mutex> guard(lock);
                changed.wait(guard, [&] {
                    return state.stop || next_unit == unit_starts.size() ||
                           unit_starts[next_unit] < awaited + ahead;
                });
                if (state.stop || next_unit == unit_starts.size()) return;
                first = unit_starts[next_unit];
                end = ++next_unit < unit_starts.size() ? unit_starts[next_unit] : count;
            }
            for (std::size_t k = first; k < end && !state.stop; ++k) {
                std::unique_ptr<T> result;
                std::exception_ptr error;
                try {
                    result = std::make_unique<T>(work(k, state));
                } catch (...) {
                    error = std::current_exception();
                }
                std::lock_guard<std::mutex> guard(lock);
                slots[k] = Slot{std::move(result), error};
                changed.notify_all();
            }
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t j = 0; j < std::min(jobs, unit_starts.size()); ++j)
        threads.emplace_back(worker);

    bool was_cancelled = false;
    std::exception_ptr failure;
    for (std::size_t k = 0; k < count && !was_cancelled && !failure; ++k) {
        {
            std::lock_guard<std::mutex> guard(lock);
            awaited = k;
        }
        changed.notify_all();
        // Followed every twentieth of a second while it runs, and once more when it is done.
        Slot done;
        for (bool ready = false; !ready;) {
            {
                std::unique_lock<std::mutex> guard(lock);
                if (!slots.contains(k)) changed.wait_for(guard, std::chrono::milliseconds(50));
                const auto slot = slots.find(k);
                ready = slot != slots.end();
                if (ready) {
                    done = std::move(slot->second);
                    slots.erase(slot);
                }
            }
            if (!follow(k)) {
                was_cancelled = true;
                break;
            }
        }
        if (was_cancelled) break;
        if (done.error) {
            failure = done.error;
            break;
        }
        const bool more = deliver(k, *done.result);
        done.result.reset();
        if (!more) break;
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        state.stop = true;
    }
    changed.notify_all();
    for (std::thread& t : threads) t.join();
    slots.clear();  // the results never delivered
    if (failure) std::rethrow_exception(failure);
    if (was_cancelled) throw Cancelled();
}

}  // namespace corvantis

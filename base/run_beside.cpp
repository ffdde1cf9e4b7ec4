#include "base/run_beside.hpp"

#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace corvantis {

void run_beside(const std::function<void()>& side, const std::function<void()>& main,
                bool worth_a_thread) {
    std::exception_ptr side_error;
    const auto guarded = [&] {
        try {
            side();
        } catch (...) {
            side_error = std::current_exception();
        }
    };
    std::optional<std::jthread> thread;
    try {
        if (worth_a_thread) thread.emplace(guarded);
    } catch (const std::system_error&) {
    }
    if (!thread) guarded();
    std::exception_ptr main_error;
    try {
        main();
    } catch (...) {
        main_error = std::current_exception();
    }
    thread.reset();  // joins
    if (main_error) std::rethrow_exception(main_error);
    if (side_error) std::rethrow_exception(side_error);
}

}  // namespace corvantis

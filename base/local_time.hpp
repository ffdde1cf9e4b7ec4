// The local clock, read once by whoever starts a run and handed down from there.
#pragma once

#include <ctime>

#include "base/date.hpp"

namespace corvantis {

// A moment on the local clock, to the second.
struct LocalTime {
    Date date{};
    int hour = 0, minute = 0, second = 0;
};

// The moment `t` (seconds since 1970, UTC) on the local clock.
LocalTime local_time_of(std::time_t t);

// The local clock now. The date and the time come from one reading, so they agree at midnight.
LocalTime local_now();

}  // namespace corvantis

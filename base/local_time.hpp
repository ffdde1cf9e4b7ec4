// The local clock, read once by whoever starts a run and handed down from there.
#pragma once

#include "base/date.hpp"

namespace corvantis {

// A moment on the local clock, to the second.
struct LocalTime {
    Date date{};
    int hour = 0, minute = 0, second = 0;
};

// The local clock now. The date and the time come from one reading, so they agree at midnight.
LocalTime local_now();

}  // namespace corvantis

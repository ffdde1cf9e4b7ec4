/*
 * Splits a time stamp into local calendar and clock fields through the platform's reentrant
 * conversion, whose two spellings take their arguments in opposite order.
 */
#include "base/local_time.hpp"

#include <ctime>

namespace corvantis {

LocalTime local_time_of(std::time_t t) {
    std::tm fields{};
#ifdef _WIN32
    localtime_s(&fields, &t);
#else
    localtime_r(&t, &fields);
#endif
    // tm counts years from 1900 and months from 0, so 124 and 0 become January 2024.
    return LocalTime{Date{std::chrono::year{fields.tm_year + 1900},
                          std::chrono::month{static_cast<unsigned>(fields.tm_mon + 1)},
                          std::chrono::day{static_cast<unsigned>(fields.tm_mday)}},
                     fields.tm_hour, fields.tm_min, fields.tm_sec};
}

LocalTime local_now() {
    return local_time_of(std::time(nullptr));
}

}  // namespace corvantis

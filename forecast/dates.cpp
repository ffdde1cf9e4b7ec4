/*
 * Works on whole calendar days, converting to sys_days to step or subtract across month and year
 * ends.
 */
#include "forecast/dates.hpp"

namespace corvantis {

int months_or_part(const OptDate& d1, const OptDate& d2) {
    if (!d1 || !d2 || *d2 < *d1) return 0;
    const int years = static_cast<int>(d2->year()) - static_cast<int>(d1->year());
    const int months = static_cast<int>(static_cast<unsigned>(d2->month())) -
                       static_cast<int>(static_cast<unsigned>(d1->month()));
    // Days of the month play no part: 30 April to 1 June gives 0 * 12 + 2 + 1 = 3.
    return years * 12 + months + 1;
}

Date add_days(Date d, long long days) {
    return Date{std::chrono::sys_days{d} + std::chrono::days{days}};
}

long long days_between(Date from, Date to) {
    return (std::chrono::sys_days{to} - std::chrono::sys_days{from}).count();
}

}  // namespace corvantis

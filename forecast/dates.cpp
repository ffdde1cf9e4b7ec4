#include "forecast/dates.hpp"

namespace corvantis {

int months_or_part(const OptDate& d1, const OptDate& d2) {
    if (!d1 || !d2 || *d2 < *d1) return 0;
    const int years = static_cast<int>(d2->year()) - static_cast<int>(d1->year());
    const int months = static_cast<int>(static_cast<unsigned>(d2->month())) -
                       static_cast<int>(static_cast<unsigned>(d1->month()));
    return years * 12 + months + 1;
}

Date add_days(Date d, long long days) {
    return Date{std::chrono::sys_days{d} + std::chrono::days{days}};
}

long long days_between(Date from, Date to) {
    return (std::chrono::sys_days{to} - std::chrono::sys_days{from}).count();
}

std::tm local_now() {
    const std::time_t t = std::time(nullptr);
    std::tm fields{};
#ifdef _WIN32
    localtime_s(&fields, &t);
#else
    localtime_r(&t, &fields);
#endif
    return fields;
}

Date date_of(const std::tm& fields) {
    return Date{std::chrono::year{fields.tm_year + 1900},
                std::chrono::month{static_cast<unsigned>(fields.tm_mon + 1)},
                std::chrono::day{static_cast<unsigned>(fields.tm_mday)}};
}

Date today_local() {
    return date_of(local_now());
}

}  // namespace corvantis

/*
 * Maps a deduction date to its deposit date; a book entry takes precedence over the month rules.
 */
#include "forecast/payment_due.hpp"

namespace corvantis {

Date payment_due_date(Date ded, bool book_entry) {
    using namespace std::chrono;
    if (book_entry) return ded;
    if (ded.month() == March) return ded.year() / April / 30;
    if (ded.month() == December) return (ded.year() + years{1}) / January / 7;
    // Stepping by year_month leaves the day out, so 31 January leads to 7 February without passing
    // through an invalid date.
    const year_month next = year_month{ded.year(), ded.month()} + months{1};
    return next / day{7};
}

}  // namespace corvantis

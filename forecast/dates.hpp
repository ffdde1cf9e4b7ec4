// Calendar arithmetic shared by the checks.
#pragma once

#include "statement/records.hpp"

namespace corvantis {

// Calendar months from d1 to d2, both months counted whole; 0 when either is absent or d2 is
// before d1 (31 March to 1 April is 2, a date to itself is 1).
int months_or_part(const OptDate& d1, const OptDate& d2);
Date add_days(Date d, long long days);
long long days_between(Date from, Date to);

}  // namespace corvantis

/*
 * Charges a daily fee for late filing, capped at the total tax of the challans.
 */
#include "forecast/late_fee.hpp"

#include <algorithm>

#include "forecast/dates.hpp"
#include "forecast/money.hpp"
#include "forecast/text_format.hpp"

namespace corvantis {

void late_fee(const StatementRecords& records, const Settings& settings, const EngineValues& values,
              Result& result) {
    // Without a due date, or when filing falls on or before it, the fee and note in the result are
    // left untouched.
    if (!values.due_date || !(values.filing_date > *values.due_date)) return;
    const long long days = days_between(*values.due_date, values.filing_date);
    const double cap = exact_sum(records.challans, [](const ChallanRecord& c) { return c.tax; });
    // 10 days at 200 a day against challans of 1,500 gives 1,500, not 2,000.
    result.late_fee = std::min(static_cast<double>(days) * settings.late_fee_per_day.get(), cap);
    result.late_fee_note =
        std::to_string(days) + " day(s) after due date " + fmt_date(*values.due_date);
}

}  // namespace corvantis

/*
 * Runs two comparisons over the whole deductee list, passing both the same Result and only the
 * first the higher rate.
 */
#include "forecast/row_comparison_checks.hpp"

#include "forecast/identical_rows.hpp"
#include "forecast/unrelated_names.hpp"

namespace corvantis {

void row_comparison_checks(const StatementRecords& records, const EngineValues& values,
                           Result& result) {
    unrelated_names_check(records.all_dd, values.higher, result);
    identical_rows_check(records.all_dd, result);
}

}  // namespace corvantis

// The steps of one forecast, run by analyse in this order.
#pragma once

#include <string>
#include <vector>

#include "base/local_time.hpp"
#include "base/progress.hpp"
#include "forecast/engine_values.hpp"
#include "forecast/result.hpp"
#include "forecast/tax_year.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// Header block: 13 (label, value) pairs.
void fill_header(const StatementRecords& records, const std::string& source,
                 const EngineValues& values, const LocalTime& now, Result& result);

// Reader problems, declared challan count, batch total against the challans.
void file_structure_checks(const StatementRecords& records, Result& result);

// What the identity step settles for the challan pass.
struct DeductorFacts {
    bool is_govt = false;
    std::vector<std::string> book_entry_modes;  // trimmed, upper-cased
};

// Deductor type against the PAN category, section table.
DeductorFacts identity_checks(const StatementRecords& records, const Settings& settings,
                              Result& result);

// The checks that compare rows with each other: unrelated names for one PAN, identical rows.
// Their warnings come after those of identity_checks and before those of the row pass.
void row_comparison_checks(const StatementRecords& records, const EngineValues& values,
                           Result& result);

// One pass over all deductee rows: the row checks, then the rate assessment of each row that
// has a section rule. Reports its progress as the Checking stage and stops at its check points
// when `progress` asks. A statement forecast with the others of its tax year also leaves its
// share and raises the year's threshold warnings at the end of the pass.
void row_pass(const StatementRecords& records, const Settings& settings, const EngineValues& values,
              Result& result, Progress& progress = no_progress(), const TaxYearPart& year = {});

// Challan groups: balance, short payment, allocation, late payment.
void challan_pass(const StatementRecords& records, const Settings& settings,
                  const EngineValues& values, const DeductorFacts& deductor, Result& result);

// Late filing fee.
void late_fee(const StatementRecords& records, const Settings& settings, const EngineValues& values,
              Result& result);

}  // namespace corvantis

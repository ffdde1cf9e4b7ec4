// Values the whole engine derives once from the statement's headers and the settings.
#pragma once

#include <string>
#include <vector>

#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

struct EngineValues {
    std::string form;     // batch header field 4
    bool is_27q = false;  // form "144"
    std::string quarter;  // batch header field 17, upper-cased
    int start_year = 0;
    OptDate q_start, q_end;  // absent for a quarter other than Q1 to Q4
    OptDate due_date;
    OptDate file_date;
    Date filing_date;
    Date calc_date;
    double higher = 0;  // higher_rate_no_pan
    double cess = 1;    // 1 + nr_cess_percent / 100
    std::vector<std::string> pan_error_values;

    // A deductee PAN that is one of the PAN error values or is not well formed.
    bool pan_bad(std::string_view pan) const;
};

// `today` stands in for the dates the statement and the settings leave open.
EngineValues engine_values(const StatementRecords& records, const Settings& settings, Date today);

}  // namespace corvantis

// Values the whole engine derives once from the statement's headers and the settings.
#pragma once

#include <string>
#include <vector>

#include "panlist/pan_list.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// Why a deductee PAN is a PAN error, if it is: one of the settings' placeholders, not well
// formed, or marked inoperative or invalid by the deductor's PAN status list. The statement's
// own faults come first: the list only adds PANs that look right.
enum class PanFault { None, Placeholder, Format, ListInoperative, ListInvalid };

// Whether the PAN error comes from the PAN status list alone.
constexpr bool from_status_list(PanFault fault) {
    return fault == PanFault::ListInoperative || fault == PanFault::ListInvalid;
}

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
    const PanStatusList* pan_status = nullptr;  // the deductor's PAN status list, if given

    // What makes a deductee PAN a PAN error, if anything.
    PanFault pan_fault(std::string_view pan) const;
    // A deductee PAN that is one of the PAN error values, is not well formed, or is inoperative
    // or invalid by the PAN status list.
    bool pan_bad(std::string_view pan) const { return pan_fault(pan) != PanFault::None; }
    // What the PAN status list says of `pan`; null without a list or when it does not list it.
    const PanListing* pan_listing(std::string_view pan) const;
};

// `today` stands in for the dates the statement and the settings leave open; `pan_status` is
// the deductor's PAN status list, or null.
EngineValues engine_values(const StatementRecords& records, const Settings& settings, Date today,
                           const PanStatusList* pan_status = nullptr);

}  // namespace corvantis

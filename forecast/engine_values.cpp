/*
 * Works out the form, quarter, dates and rates from the statement's headers and the settings, and
 * judges deductee PANs. engine_values fills the struct; pan_fault and pan_listing then read the
 * placeholders and the status list kept in it. The list is held by pointer, not copied, so it must
 * outlive the values.
 */
#include "forecast/engine_values.hpp"

#include <algorithm>

#include "forecast/dates.hpp"
#include "forecast/pan.hpp"
#include "forecast/statement_identity.hpp"
#include "statement/value_forms.hpp"

namespace corvantis {

PanFault EngineValues::pan_fault(std::string_view pan) const {
    if (std::find(pan_error_values.begin(), pan_error_values.end(), pan) != pan_error_values.end())
        return PanFault::Placeholder;
    if (!is_well_formed_pan(pan)) return PanFault::Format;
    // A listed PAN with any other status ends as None, just like one the list does not hold.
    if (const PanListing* listing = pan_listing(pan)) {
        if (listing->status == PanStatus::Inoperative) return PanFault::ListInoperative;
        if (listing->status == PanStatus::Invalid) return PanFault::ListInvalid;
    }
    return PanFault::None;
}

// The result points into the list's own map, so it is good only while that entry exists.
const PanListing* EngineValues::pan_listing(std::string_view pan) const {
    if (pan_status == nullptr) return nullptr;
    const auto it = pan_status->pans.find(std::string(pan));
    return it == pan_status->pans.end() ? nullptr : &it->second;
}

namespace {

using std::chrono::April;
using std::chrono::day;
using std::chrono::December;
using std::chrono::January;
using std::chrono::July;
using std::chrono::June;
using std::chrono::March;
using std::chrono::May;
using std::chrono::October;
using std::chrono::September;
using std::chrono::year;

int start_year_of(std::string_view fy, Date today) {
    const std::string_view first = fy.substr(0, 4);
    // Only the first four characters count: "202627" gives 2026. An empty field or a non-digit
    // among them falls back to today's year, so stoi only ever sees one to four digits and cannot
    // throw.
    const bool digits = !first.empty() && std::all_of(first.begin(), first.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return static_cast<int>(today.year());
    return std::stoi(std::string(first));
}

}  // namespace

EngineValues engine_values(const StatementRecords& records, const Settings& settings, Date today,
                           const PanStatusList* pan_status) {
    EngineValues v;
    v.pan_status = pan_status;
    // The batch header is dereferenced without a test, so the caller must make sure it is present.
    const HeaderRecord& bh = *records.bh;
    StatementIdentity id = identity_of(bh);
    v.form = std::move(id.form);
    v.is_27q = v.form == "144";
    v.quarter = std::move(id.quarter);
    v.start_year = start_year_of(field(bh, 16), today);
    const year y{v.start_year};
    if (v.quarter == "Q1") {
        v.q_start = y / April / 1, v.q_end = y / June / 30, v.due_date = y / July / 31;
    } else if (v.quarter == "Q2") {
        v.q_start = y / July / 1, v.q_end = y / September / 30, v.due_date = y / October / 31;
    } else if (v.quarter == "Q3") {
        v.q_start = y / October / 1, v.q_end = y / December / 31,
        v.due_date = (y + std::chrono::years{1}) / January / 31;
    } else if (v.quarter == "Q4") {
        // The fourth quarter lies in the calendar year after start_year: for 2026 it runs from 1
        // January to 31 March 2027 and is due on 31 May 2027.
        const year next = y + std::chrono::years{1};
        v.q_start = next / January / 1, v.q_end = next / March / 31, v.due_date = next / May / 31;
    }
    v.file_date = d8(records.fh ? field(*records.fh, 4) : std::string_view{});

    const OptDate& filing_setting = settings.filing_date.get();
    // The setting wins, then the file's own date, then today, so a filing date is always there for
    // the line below.
    v.filing_date = filing_setting ? *filing_setting : v.file_date ? *v.file_date : today;
    const OptDate& calc_setting = settings.interest_calc_date.get();
    // Counted from the filing date just chosen, so this must come after it: filing on 31 July with
    // 10 processing days gives 10 August.
    v.calc_date =
        calc_setting ? *calc_setting : add_days(v.filing_date, settings.processing_days.get());
    v.higher = settings.higher_rate_no_pan.get();
    // Turns a percentage into a multiplier: 4 becomes 1.04.
    v.cess = 1 + settings.nr_cess_percent.get() / 100;
    v.pan_error_values = settings.pan_error_values.get();
    return v;
}

}  // namespace corvantis

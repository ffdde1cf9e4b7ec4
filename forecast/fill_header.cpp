/*
 * Fills the Result's identity, its record counts and the labelled lines of its header block.
 * Identity and counts are set first because the lines are built from them. The dates come from
 * EngineValues, which must be filled beforehand, and the batch header must be present.
 */
#include "forecast/fill_header.hpp"

#include <cstdio>

#include "forecast/dates.hpp"
#include "forecast/text_format.hpp"
#include "base/latin1.hpp"
#include "statement/value_forms.hpp"

namespace corvantis {

namespace {

// The moment of the forecast as the header block shows it: DD-Mon-YYYY HH:MM.
std::string time_text(const LocalTime& now) {
    // "09:05" takes six bytes with its terminator; snprintf would cut a longer text to fit.
    char hm[8];
    std::snprintf(hm, sizeof hm, "%02d:%02d", now.hour, now.minute);
    return fmt_date(now.date) + " " + hm;
}

}  // namespace

void fill_header(const StatementRecords& records, const std::string& source,
                 const EngineValues& values, const LocalTime& now, Result& result) {
    const HeaderRecord& bh = *records.bh;
    result.identity = identity_of(bh);
    const StatementIdentity& id = result.identity;
    result.challan_count = records.challans.size();
    result.deductee_count = records.all_dd.size();
    auto& h = result.header;
    // Emptied first so that filling the same Result again does not double the lines, which stay in
    // the order added below.
    h.clear();
    h.emplace_back("Deductor", id.deductor);
    h.emplace_back("TAN", id.tan);
    h.emplace_back("Deductor PAN", id.deductor_pan);
    h.emplace_back("Form", form_label(id.form));
    h.emplace_back("Financial year", tax_year_label(id.tax_year));
    h.emplace_back("Quarter", id.quarter);
    h.emplace_back("Deductor type (file)", std::string(field(bh, 31)));
    h.emplace_back("Challans / deductee rows", std::to_string(result.challan_count) + " / " +
                                                   std::to_string(result.deductee_count));
    h.emplace_back("Source file", valid_utf8(source));
    // Of the three dates only this one can be absent; the filing and interest dates always hold a
    // value.
    h.emplace_back("File date", values.file_date ? fmt_date(*values.file_date) : "-");
    h.emplace_back("Filing date assumed", fmt_date(values.filing_date));
    h.emplace_back("Interest estimated up to", fmt_date(values.calc_date));
    h.emplace_back("Report generated", time_text(now));
}

}  // namespace corvantis

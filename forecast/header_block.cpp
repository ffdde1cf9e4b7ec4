#include <cstdio>
#include <vector>

#include "forecast/dates.hpp"
#include "forecast/steps.hpp"
#include "forecast/text_format.hpp"
#include "base/latin1.hpp"
#include "statement/value_forms.hpp"

namespace corvantis {

namespace {

std::string form_kind(const std::string& form) {
    if (form == "144") return "27Q";
    if (form == "140") return "26Q";
    return form;
}

// A six-character year field with a hyphen before its last two: "202627" reads "2026-27".
// Characters, not bytes: the field was Latin-1, and an accented letter takes two bytes here.
std::string year_shown(const std::string& fy) {
    std::vector<std::size_t> starts;  // where each character begins
    for (std::size_t i = 0; i < fy.size(); ++i)
        if ((static_cast<unsigned char>(fy[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.size() != 6) return fy;
    return fy.substr(0, starts[4]) + "-" + fy.substr(starts[4]);
}

std::string now_text() {
    const std::tm now = local_now();  // one reading, so the date and the time agree at midnight
    char hm[8];
    std::snprintf(hm, sizeof hm, "%02d:%02d", now.tm_hour, now.tm_min);
    return fmt_date(date_of(now)) + " " + hm;
}

}  // namespace

void fill_header(const StatementRecords& records, const std::string& source,
                 const EngineValues& values, Result& result) {
    const HeaderRecord& bh = *records.bh;
    const std::string fy_shown = year_shown(std::string(field(bh, 16)));
    auto& h = result.header;
    h.clear();
    h.emplace_back("Deductor", std::string(field(bh, 18)));
    h.emplace_back("TAN", std::string(field(bh, 12)));
    h.emplace_back("Deductor PAN", std::string(field(bh, 14)));
    h.emplace_back("Form", values.form + " (" + form_kind(values.form) + ")");
    h.emplace_back("Financial year", fy_shown);
    h.emplace_back("Quarter", values.quarter);
    h.emplace_back("Deductor type (file)", std::string(field(bh, 31)));
    h.emplace_back("Challans / deductee rows", std::to_string(records.challans.size()) + " / " +
                                                   std::to_string(records.all_dd.size()));
    h.emplace_back("Source file", valid_utf8(source));
    h.emplace_back("File date", values.file_date ? fmt_date(*values.file_date) : "-");
    h.emplace_back("Filing date assumed", fmt_date(values.filing_date));
    h.emplace_back("Interest estimated up to", fmt_date(values.calc_date));
    h.emplace_back("Report generated", now_text());
}

}  // namespace corvantis

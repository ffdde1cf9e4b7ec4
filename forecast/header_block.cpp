#include <cstdio>

#include "forecast/dates.hpp"
#include "forecast/steps.hpp"
#include "forecast/text_format.hpp"
#include "statement/latin1.hpp"
#include "statement/value_forms.hpp"

namespace corvantis {

namespace {

std::string form_kind(const std::string& form) {
    if (form == "144") return "27Q";
    if (form == "140") return "26Q";
    return form;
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
    const std::string fy(field(bh, 16));
    const std::string fy_shown = fy.size() == 6 ? fy.substr(0, 4) + "-" + fy.substr(4) : fy;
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

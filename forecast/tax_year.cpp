/*
 * Carries certificate use and annual payment totals from one quarter's statement to the next.
 * add_quarter folds a statement's share into the running record, with_carried_use applies the
 * certificate part to a copy of the settings, and carried_note puts the same record into words.
 */
#include "forecast/tax_year.hpp"

#include "forecast/text_format.hpp"

namespace corvantis {

void add_quarter(EarlierQuarters& earlier, const std::string& quarter, const std::string& source,
                 const QuarterShare& share) {
    earlier.statements.push_back({quarter, source});
    for (const auto& [number, used] : share.certificate_use)
        earlier.certificate_use[number] += used;
    for (const PanSectionShare& s : share.annual) {
        // The first share for a PAN and section creates a zeroed entry here; later ones add to it,
        // so totals of 30,000 and 15,000 leave 45,000.
        PanSectionYear& year = earlier.annual[{s.pan, s.section}];
        year.total += s.total;
        year.excused_rows += s.excused_rows;
        year.quarters.push_back(quarter);
    }
}

Settings with_carried_use(const Settings& settings,
                          const std::map<std::string, double>& certificate_use) {
    Settings carried = settings;
    for (const auto& [number, used] : certificate_use) {
        // Use recorded under a number these settings do not list is skipped, not added as a new
        // certificate.
        const auto it = carried.certificates.find(number);
        if (it == carried.certificates.end() || !it->second.usable()) continue;
        Certificate certificate = it->second.get();
        if (!certificate.consumed_before.usable()) continue;
        // The sum goes on top of what the user entered: 10,000 in the settings and 4,000 carried
        // give 14,000. Passing settings that were already raised would count the carried use
        // twice.
        certificate.consumed_before = certificate.consumed_before.get() + used;
        it->second = std::move(certificate);
    }
    return carried;
}

std::string carried_note(const EarlierQuarters& earlier) {
    if (earlier.statements.empty()) return {};
    std::string note =
        "Tax year: this forecast draws on the earlier quarters of the same TAN, form and year in "
        "this run: ";
    for (std::size_t i = 0; i < earlier.statements.size(); ++i) {
        if (i > 0) note += ", ";
        note += earlier.statements[i].quarter + " (" + earlier.statements[i].source + ")";
    }
    note += ". ";
    if (earlier.certificate_use.empty()) {
        note += "No certificate use carried.";
    } else {
        note += "Certificate use carried into consumed_before:";
        bool first = true;
        for (const auto& [number, used] : earlier.certificate_use) {
            note += first ? " " : "; ";
            note += number + " Rs " + fmt_amount(used);
            first = false;
        }
        note += ".";
    }
    note += " Annual thresholds count those quarters' payments too.";
    return note;
}

}  // namespace corvantis

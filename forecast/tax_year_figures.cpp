/*
 * Turns the totals a row pass gathered in its RateState into this statement's share of the tax
 * year and into warnings for thresholds crossed only over several quarters. It must run once the
 * pass has seen all rows, since it reads finished totals. For each PAN and section, the earlier
 * quarters' record is compared with this statement's figures first, and the share is stored
 * afterwards for the quarters that follow.
 */
#include "forecast/tax_year_figures.hpp"

#include <string>
#include <vector>

#include "forecast/text_format.hpp"

namespace corvantis {

namespace {

// The threshold of a section that counts the whole year's payments; 0 for any other section.
double annual_threshold(const Settings& settings, std::string_view section) {
    const Setting<SectionRule>* entry = find_entry(settings.sections, section);
    if (entry == nullptr || !entry->usable()) return 0;
    const SectionRule& rule = entry->get();
    // A per-transaction threshold is reported as 0, which the caller treats as nothing to track.
    if (rule.per_txn || !rule.threshold.usable()) return 0;
    return rule.threshold.get();
}

// The quarters, joined by commas.
std::string joined(const std::vector<std::string>& quarters) {
    std::string text;
    for (const std::string& q : quarters) text += (text.empty() ? "" : ", ") + q;
    return text;
}

// Warns when the year's payments to a PAN under a section cross its annual threshold while
// rows without TDS passed within it: those of this statement, and those of the earlier
// quarters not yet warned about (before the crossing).
void warn_if_crossed(const PanSectionYear& before, const PanSectionShare& now,
                     const DeducteeRow& first_row, const DeducteeRow* first_excused,
                     double threshold, const std::string& quarter, Result& result) {
    const double year_total = before.total + now.total;
    // Earlier rows count only while the earlier total was still within the threshold. With a
    // threshold of 50,000, 30,000 paid before with 2 excused rows and 25,000 now with 1, the total
    // is 55,000 and 3 rows passed. Had 60,000 been paid before, only this statement's 1 row would
    // count.
    const std::size_t passed =
        (before.total <= threshold ? before.excused_rows : 0) + now.excused_rows;
    // A total equal to the threshold has not crossed it.
    if (year_total <= threshold || passed == 0) return;
    std::vector<std::string> quarters = before.quarters;
    quarters.push_back(quarter);
    const DeducteeRow& row = first_excused ? *first_excused : first_row;
    // These stay unset when only earlier quarters had excused rows: the warning then takes its
    // deductee from first_row but points at no challan or row of this statement.
    WarningRef cd, dd;
    if (first_excused) {
        cd = first_excused->cd;
        dd = first_excused->no;
    }
    warn_naming_row(result, Severity::Medium, TAX_YEAR_AREA, cd, dd, row,
                    "Annual threshold crossed over the year: Rs " + fmt_amount(year_total) +
                        " paid to this PAN under " + now.section + " in " + joined(quarters) +
                        " exceeds threshold Rs " + fmt_rupees(threshold) + "; " +
                        std::to_string(passed) + (passed == 1 ? " row" : " rows") +
                        " without TDS passed within the threshold in its own statement",
                    "Deduct TDS on the year's payments to this PAN - threshold crossed over the "
                    "year");
}

}  // namespace

void tax_year_figures(const RateState& state, const Settings& settings, const EngineValues& values,
                      const TaxYearPart& year, Result& result) {
    if (year.keep_share) {
        for (const auto& [number, used] : state.cert_usage)
            result.year_share.certificate_use[std::string(number)] += used;
    }
    // g numbers one PAN and section pair across the parallel vectors of the state;
    // pan_section_first[g] is in turn an index into first_row.
    for (std::size_t g = 0; g < state.pan_section_total.size(); ++g) {
        const DeducteeRow& first = state.first_row[state.pan_section_first[g]];
        const double threshold = annual_threshold(settings, first.sec());
        // A PAN with an error is left out of the share as well as the warnings, so later quarters
        // do not count its payments either.
        if (threshold == 0 || values.pan_bad(first.pan())) continue;
        PanSectionShare share{std::string(first.pan()), std::string(first.sec()),
                              state.pan_section_total[g], state.excused_rows[g]};
        if (year.earlier != nullptr) {
            const auto it = year.earlier->annual.find({share.pan, share.section});
            if (it != year.earlier->annual.end())
                warn_if_crossed(it->second, share, first, state.first_excused[g], threshold,
                                values.quarter, result);
        }
        // The share is moved away here, so this has to stay after the comparison that reads it.
        if (year.keep_share) result.year_share.annual.push_back(std::move(share));
    }
}

}  // namespace corvantis

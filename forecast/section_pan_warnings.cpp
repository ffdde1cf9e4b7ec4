#include "forecast/section_pan_warnings.hpp"

#include <algorithm>

#include "forecast/money.hpp"
#include "forecast/text_format.hpp"

namespace corvantis {

namespace {

// The section CPC would apply to a non-individual contractor.
constexpr std::string_view OTHERS_SECTION = "1024";

// PAN categories P (individual) and H (Hindu undivided family).
bool individual_or_huf(char category) {
    return category == 'P' || category == 'H';
}

// The rate of the section for non-individuals, or the row's own Act rate when it has none (no
// entry, an entry that is not a mapping, or one without a rate).
double comparison_rate(const RowContext& context, const Settings& settings) {
    const Setting<SectionRule>* others = find_entry(settings.sections, OTHERS_SECTION);
    if (!others || !others->usable() || !others->get().rate_as_written.usable())
        return context.act_rate;
    return others->get().rate.get();
}

}  // namespace

void section_pan_warnings(const DeducteeRow& row, const RowContext& context,
                          const Settings& settings, Result& result) {
    if (context.pan_bad) return;
    const PanType type = context.rule->pan_type;
    const char category = row.pan()[3];  // a PAN without error has ten characters
    if (type == PanType::Individual && !individual_or_huf(category)) {
        const double other_rate = comparison_rate(context, settings);
        const double shortfall = std::max(r2(row.amount * other_rate / 100 - row.tds), 0.0);
        warn_on_row(result, Severity::Medium, "Section / PAN", row,
                    std::string(row.sec()) + " is for Individual/HUF but PAN category is '" +
                        category + "'; if CPC applies " + fmt_rate(other_rate) +
                        "% the shortfall is Rs " + fmt_amount(shortfall),
                    "Use the section code that matches the deductee's PAN category");
    } else if (type == PanType::NonIndividual && individual_or_huf(category)) {
        warn_on_row(
            result, Severity::Info, "Section / PAN", row,
            std::string(row.sec()) +
                " used for an Individual/HUF PAN - Individual/HUF section may apply at a lower "
                "rate",
            "Over-deduction only; no notice expected");
    }
}

}  // namespace corvantis

// Sections meant for one PAN category quoted for a deductee of the other.
#include <algorithm>

#include "forecast/money.hpp"
#include "forecast/rate_state.hpp"
#include "forecast/text_format.hpp"

namespace corvantis {

namespace {

// The section CPC would apply to a non-individual contractor.
constexpr std::string_view OTHERS_SECTION = "1024";

bool individual_or_huf(char category) {
    return category == 'P' || category == 'H';
}

// The rate of the section for non-individuals, or the row's own Act rate when it has none.
double comparison_rate(const RowContext& context, RateState& state, const Settings& settings) {
    if (!state.section_1024_read) {
        const Settings* sections = member(settings, "sections");
        const Settings* rule = sections ? member(*sections, OTHERS_SECTION) : nullptr;
        const Settings* rate = rule ? member(*rule, "rate") : nullptr;
        if (rate)
            state.section_1024_rate =
                setting_number(rate, "section " + std::string(OTHERS_SECTION) + " 'rate'");
        state.section_1024_read = true;
    }
    return state.section_1024_rate.value_or(context.act_rate);
}

}  // namespace

void section_pan_warnings(const DeducteeRow& row, const RowContext& context, RateState& state,
                          const Settings& settings, Result& result) {
    if (context.pan_bad) return;
    const Settings* pan_type = member(*context.rule, "pan_type");
    if (!pan_type || !pan_type->is_string()) return;
    const std::string& type = pan_type->get_ref<const std::string&>();
    const char category = row.pan()[3];  // a PAN without error has ten characters
    if (type == "individual" && !individual_or_huf(category)) {
        const double other_rate = comparison_rate(context, state, settings);
        const double shortfall = std::max(r2(row.amount * other_rate / 100 - row.tds), 0.0);
        warn_on_row(result, Severity::Medium, "Section / PAN", row,
                    std::string(row.sec()) + " is for Individual/HUF but PAN category is '" +
                        category + "'; if CPC applies " + fmt_rate(other_rate) +
                        "% the shortfall is Rs " + fmt_amount(shortfall),
                    "Use the section code that matches the deductee's PAN category");
    } else if (type == "non_individual" && individual_or_huf(category)) {
        warn_on_row(
            result, Severity::Info, "Section / PAN", row,
            std::string(row.sec()) +
                " used for an Individual/HUF PAN - Individual/HUF section may apply at a lower "
                "rate",
            "Over-deduction only; no notice expected");
    }
}

}  // namespace corvantis

#include "settings/check_figures.hpp"

#include <string>
#include <string_view>

namespace corvantis {

namespace {

enum class Kind { Rate, Amount };

struct Checked {
    std::string_view key;
    Kind kind;
};

// The numbers checked: at the top of the settings, in a section entry, in a certificate entry.
constexpr Checked TOP_LEVEL[] = {
    {"higher_rate_no_pan", Kind::Rate},
    {"nr_cess_percent", Kind::Rate},
    {"interest_short_deduction_pm", Kind::Rate},
    {"interest_short_payment_pm", Kind::Rate},
    {"interest_late_deduction_pm", Kind::Rate},
    {"interest_late_payment_pm", Kind::Rate},
    {"late_fee_per_day", Kind::Amount},
    {"processing_days", Kind::Amount},
};
constexpr Checked SECTION[] = {{"rate", Kind::Rate}, {"threshold", Kind::Amount}};
constexpr Checked CERTIFICATE[] = {
    {"rate", Kind::Rate}, {"limit", Kind::Amount}, {"consumed_before", Kind::Amount}};

// Every rate is a percentage of an amount: of the payment, or of the amount due per month.
constexpr double MAX_RATE = 100;

// Fails naming `what` when `value` is a number that no figure can rightly come from.
void check_number(const SettingsJson* value, Kind kind, const std::string& what) {
    if (!value || !value->is_number()) return;
    const double x = value->get<double>();
    if (x < 0)
        settings_error(what + " is " + setting_as_written(*value) + ": it cannot be negative");
    if (kind == Kind::Rate && x > MAX_RATE)
        settings_error(what + " is " + setting_as_written(*value) +
                       ": a rate cannot be above 100 per cent");
}

// The checks of `keys` on each entry of the mapping under `table` named as `kind` "1027".
template <std::size_t N>
void check_entries(const SettingsJson& merged, std::string_view table, std::string_view kind,
                   const Checked (&keys)[N]) {
    const SettingsJson* entries = member(merged, table);
    if (!entries || !entries->is_object()) return;
    for (const auto& [name, entry] : entries->items())
        for (const Checked& c : keys)
            check_number(member(entry, c.key), c.kind,
                         std::string(kind) + " " + name + " '" + std::string(c.key) + "'");
}

}  // namespace

void refuse_wrong_figures(const SettingsJson& merged) {
    for (const Checked& c : TOP_LEVEL)
        check_number(member(merged, c.key), c.kind, "setting '" + std::string(c.key) + "'");
    check_entries(merged, "sections", "section", SECTION);
    check_entries(merged, "certificates", "certificate", CERTIFICATE);
}

}  // namespace corvantis

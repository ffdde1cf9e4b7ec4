/*
 * Looks up a section's mapping in the settings' section table and reads its confirmation flag,
 * keeping an absent or empty entry, which gives no rule, apart from a malformed one, which goes to
 * settings_error with the section code in the message.
 */
#include "forecast/section_rule.hpp"

#include <string>

namespace corvantis {

namespace {

bool empty_entry(const Settings& entry) {
    if (entry.is_null() || entry.is_object() || entry.is_array()) return entry.empty();
    if (entry.is_boolean()) return !entry.get<bool>();
    if (entry.is_string()) return entry.get_ref<const std::string&>().empty();
    if (entry.is_number()) return entry.get<double>() == 0;
    return false;
}

}  // namespace

const Settings* section_rule(const Settings& settings, std::string_view code) {
    const Settings* sections = member(settings, "sections");
    const Settings* rule = sections ? member(*sections, code) : nullptr;
    // Emptiness is tested before kind, so false, 0 or an empty text means no rule, while true or 5
    // gets past this line and fails the mapping check below.
    if (!rule || empty_entry(*rule)) return nullptr;
    if (!rule->is_object())
        settings_error("section " + std::string(code) +
                       " must be a mapping of section settings, not " + setting_kind(*rule));
    return rule;
}

bool section_confirmed(const Settings& rule, std::string_view code) {
    const Settings* confirmed = member(rule, "confirmed");
    if (!confirmed) return true;
    if (!confirmed->is_boolean())
        settings_error("section " + std::string(code) + " 'confirmed' must be true or false, not " +
                       setting_kind(*confirmed));
    return confirmed->get<bool>();
}

}  // namespace corvantis

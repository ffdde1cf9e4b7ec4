/*
 * Turns the merged JSON document into a Settings record without letting a bad value stop the load.
 * Reads that can fail run inside kept, which stores the raised Error in the Setting, so that get()
 * raises it when the forecast asks for the value. Errors are held at two levels: a section or
 * certificate that is not a mapping spoils its whole entry, while a bad field inside a mapping
 * spoils that field alone. read_settings builds the two tables through entries, then fills the
 * top-level settings, mostly from lists that pair a Settings field with its key.
 */
#include "settings/read_settings.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace corvantis {

namespace {

// What `read` gives, or the settings error it raises, kept to be raised at the first use.
template <class Read>
auto kept(Read read) -> Setting<std::invoke_result_t<Read>> {
    try {
        return read();
    } catch (const Error& e) {
        // The message must not be empty: Setting tells an unusable value by its error text, so an
        // empty one would pass as a usable default value.
        return Setting<std::invoke_result_t<Read>>::unusable(e.what());
    }
}

// How messages name a key of a section or certificate entry: section 1027 'threshold'.
std::string entry_key_name(std::string_view kind, std::string_view name, std::string_view key) {
    return std::string(kind) + " " + std::string(name) + " '" + std::string(key) + "'";
}

// The number under `key` of a section or certificate entry; missing, null or empty text read as
// 0, anything else but a number is unusable.
Setting<double> optional_entry_number(const SettingsJson& entry, std::string_view kind,
                                      std::string_view name, std::string_view key) {
    // The key's name is put together only on the path that may need it for a message, so absent
    // values cost no string building.
    return kept([&] {
        const SettingsJson* value = member(entry, key);
        if (!value || value->is_null()) return 0.0;
        // is_string has to come first, because get_ref on another type throws the JSON library's
        // own exception, which kept does not catch.
        if (value->is_string() && value->get_ref<const std::string&>().empty()) return 0.0;
        return setting_number(value, entry_key_name(kind, name, key));
    });
}

bool is_text(const SettingsJson* value, std::string_view text) {
    // A null pointer, meaning an absent key, matches nothing. The comparison is exact, so
    // "Per_Txn" does not count as "per_txn".
    return value && value->is_string() && value->get_ref<const std::string&>() == text;
}

SectionRule section_rule_of(const SettingsJson& entry, const std::string& code) {
    // Thrown out of this function and caught by the kept in entries, so the code stays in the
    // table and fails when section_rule looks it up.
    if (!entry.is_object())
        settings_error("section " + code + " must be a mapping of section settings, not " +
                       setting_kind(entry));
    SectionRule rule;
    if (const SettingsJson* desc = member(entry, "desc"); desc && !desc->is_null())
        rule.desc = setting_as_written(*desc);
    const SettingsJson* rate = member(entry, "rate");
    // Unlike the threshold, the rate has no default of 0: the pointer goes to setting_number even
    // when the key is absent.
    rule.rate = kept([&] { return setting_number(rate, entry_key_name("section", code, "rate")); });
    // Must follow the reading of the rate, whose error it borrows when the key is absent. A rate
    // of "ten" leaves rate unusable but still gives a text to quote here.
    rule.rate_as_written = rate ? Setting<std::string>(setting_as_written(*rate))
                                : Setting<std::string>::unusable(rule.rate.error());
    rule.threshold = optional_entry_number(entry, "section", code, "threshold");
    rule.per_txn = is_text(member(entry, "threshold_basis"), "per_txn");
    const SettingsJson* pan_type = member(entry, "pan_type");
    // Any other value, or none, leaves PanType::Any without an error.
    if (is_text(pan_type, "individual")) rule.pan_type = PanType::Individual;
    if (is_text(pan_type, "non_individual")) rule.pan_type = PanType::NonIndividual;
    // Only an absent key means confirmed. A null is not a boolean, so it becomes an error here,
    // although null counts as absent for the threshold.
    rule.confirmed = kept([&] {
        const SettingsJson* confirmed = member(entry, "confirmed");
        if (!confirmed) return true;
        if (!confirmed->is_boolean())
            settings_error("section " + code + " 'confirmed' must be true or false, not " +
                           setting_kind(*confirmed));
        return confirmed->get<bool>();
    });
    return rule;
}

// A certificate's `from` or `to`: absent or null gives no bound.
Setting<OptDate> certificate_date(const SettingsJson& entry, const std::string& number,
                                  std::string_view key) {
    // The return type is spelled out because the lambda returns both nullopt and the result of
    // iso, from which no single type could be deduced.
    return kept([&]() -> OptDate {
        const std::string what = entry_key_name("certificate", number, key);
        const SettingsJson* value = member(entry, key);
        if (!value || value->is_null()) return std::nullopt;
        if (!value->is_string())
            settings_error(what + " must be a date of the form YYYY-MM-DD, not " +
                           setting_as_written(*value));
        return iso(value->get_ref<const std::string&>(), what);
    });
}

Certificate certificate_of(const SettingsJson& entry, const std::string& number) {
    if (!entry.is_object())
        settings_error("certificate " + number +
                       " must be an object of rate, limit, consumed_before, from and to");
    Certificate certificate;
    certificate.rate = kept([&] {
        return setting_number(member(entry, "rate"), entry_key_name("certificate", number, "rate"));
    });
    certificate.from = certificate_date(entry, number, "from");
    certificate.to = certificate_date(entry, number, "to");
    certificate.limit = optional_entry_number(entry, "certificate", number, "limit");
    certificate.consumed_before =
        optional_entry_number(entry, "certificate", number, "consumed_before");
    return certificate;
}

// The entries of the mapping under `key` (none when it is not a mapping), each as `read` makes it
// of the entry and its name, or as the error it raises; entries that `empty` counts as none are
// left out.
template <class T>
TextMap<Setting<T>> entries(const SettingsJson& json, std::string_view key,
                            bool (*empty)(const SettingsJson&),
                            T (*read)(const SettingsJson&, const std::string&)) {
    TextMap<Setting<T>> table;
    const SettingsJson* all = member(json, key);
    // A table of the wrong kind, such as a list, gives no entries and no error.
    if (!all || !all->is_object()) return table;
    // With 1027 set to "x" the entry itself is the stored error; with 1027 set to {"rate": "x"}
    // the entry is usable and only its rate fails.
    for (const auto& item : all->items())
        if (!empty(item.value()))
            table.emplace(item.key(), kept([&] { return read(item.value(), item.key()); }));
    return table;
}

// Pairs a member pointer with its JSON key, so one loop in read_settings can fill all fields of a
// type through s.*k.field.
template <class T>
struct Key {
    Setting<T> Settings::*field;
    std::string_view key;
};

// The top-level settings of each kind, each under the key of its own name.
constexpr Key<double> NUMBERS[] = {
    {&Settings::higher_rate_no_pan, "higher_rate_no_pan"},
    {&Settings::nr_cess_percent, "nr_cess_percent"},
    {&Settings::interest_short_deduction_pm, "interest_short_deduction_pm"},
    {&Settings::interest_short_payment_pm, "interest_short_payment_pm"},
    {&Settings::interest_late_deduction_pm, "interest_late_deduction_pm"},
    {&Settings::interest_late_payment_pm, "interest_late_payment_pm"},
    {&Settings::late_fee_per_day, "late_fee_per_day"},
};
constexpr Key<OptDate> DATES[] = {
    {&Settings::filing_date, "filing_date"},
    {&Settings::interest_calc_date, "interest_calc_date"},
};
constexpr Key<TextList> TEXT_LISTS[] = {
    {&Settings::government_deductor_types, "government_deductor_types"},
    {&Settings::book_entry_mode_values, "book_entry_mode_values"},
    {&Settings::no_deduction_remarks_26q, "no_deduction_remarks_26q"},
    {&Settings::pan_error_values, "pan_error_values"},
};

}  // namespace

// This is how a user removes a built-in section: merge_settings puts the empty entry in place of
// the built-in one, and entries then leaves it out.
bool empty_section_entry(const SettingsJson& entry) {
    if (entry.is_null() || entry.is_object() || entry.is_array()) return entry.empty();
    if (entry.is_boolean()) return !entry.get<bool>();
    // Texts need a test of their own, since the JSON library's empty() is false for every string,
    // even "".
    if (entry.is_string()) return entry.get_ref<const std::string&>().empty();
    if (entry.is_number()) return entry.get<double>() == 0;
    return false;
}

// Narrower than the rule for sections: false, 0 or an empty list is not skipped here, so
// certificate_of turns it into an error.
bool empty_certificate_entry(const SettingsJson& entry) {
    return entry.is_null() || (entry.is_object() && entry.empty());
}

Settings read_settings(const SettingsJson& json) {
    Settings s;
    s.sections = entries(json, "sections", empty_section_entry, section_rule_of);
    s.certificates = entries(json, "certificates", empty_certificate_entry, certificate_of);
    for (const Key<double>& k : NUMBERS) {
        s.*k.field = kept([&] { return setting_number(json, k.key); });
        // The raw text is recorded beside the error, because the Setting keeps only the message
        // and the JSON is not held after this function.
        if (!(s.*k.field).usable()) {
            const SettingsJson* value = member(json, k.key);
            s.unusable_numbers_as_written.emplace(k.key,
                                                  value ? setting_as_written(*value) : "not set");
        }
    }
    for (const Key<OptDate>& k : DATES)
        s.*k.field = kept(
            [&] { return iso(setting_text(json, k.key), "setting '" + std::string(k.key) + "'"); });
    for (const Key<TextList>& k : TEXT_LISTS)
        s.*k.field = kept([&] { return setting_text_list(json, k.key); });
    s.processing_days = kept([&] {
        // Truncated to whole days; kept within a range that calendar arithmetic can hold.
        const double days = setting_number(json, "processing_days");
        // The clamp comes before the cast, as converting a double beyond the range of long long is
        // undefined. 7.9 gives 7, -7.9 gives -7 and 5e9 gives 1000000.
        return static_cast<long long>(std::clamp(std::trunc(days), -1e6, 1e6));
    });
    // Absent and null both mean international, but a wrong spelling such as "Indian" is kept as an
    // error rather than falling back.
    s.number_grouping = kept([&] {
        const SettingsJson* grouping = member(json, "number_grouping");
        if (!grouping || grouping->is_null() || is_text(grouping, "international"))
            return DigitGrouping::International;
        if (is_text(grouping, "indian")) return DigitGrouping::Indian;
        settings_error("setting 'number_grouping' must be \"international\" or \"indian\", not " +
                       setting_kind(*grouping));
    });
    // Needs no kept, since a value of another kind is passed over. An empty text is still stored,
    // which differs from having no remark.
    if (const SettingsJson* remark = member(json, "lower_deduction_remark");
        remark && remark->is_string())
        s.lower_deduction_remark = remark->get<std::string>();
    return s;
}

}  // namespace corvantis

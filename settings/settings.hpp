// The merged settings of one batch or one window forecast, read once from the settings file into
// plain records. Entries are not validated when loaded: a value the forecast cannot use is kept
// as the error to raise when a row first needs it, so it fails the run only when it matters.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/date.hpp"
#include "base/error.hpp"

namespace corvantis {

// A setting's value, or the error to raise when the forecast first uses it.
template <class T>
class Setting {
  public:
    Setting() = default;
    Setting(T value) : value_(std::move(value)) {}
    // A setting that fails with `message` (the whole message, naming the settings file).
    static Setting unusable(std::string message) {
        Setting s;
        s.error_ = std::move(message);
        return s;
    }

    bool usable() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The value; an unusable setting fails here, at every use.
    const T& get() const {
        if (!error_.empty()) throw Error(error_);
        return value_;
    }

  private:
    T value_{};
    std::string error_;
};

using TextList = std::vector<std::string>;

// A map keyed by text that is looked up by a view of the text, with nothing copied.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};
template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// How amounts group their digits in the window, the summary text and the report's number
// formats: 1,234,567.00 or, the Indian way, 12,34,567.00.
enum class DigitGrouping { International, Indian };

// Which PAN category a section is meant for.
enum class PanType { Any, Individual, NonIndividual };

// One entry of the section table.
struct SectionRule {
    std::string desc;  // as written; empty when absent
    Setting<double> rate;
    // The rate exactly as the settings hold it, for texts: 2.0, 10, a text unchanged. Unusable
    // only when the rate is missing.
    Setting<std::string> rate_as_written;
    Setting<double> threshold;  // 0 (none) when absent
    bool per_txn = false;       // threshold_basis "per_txn"; any other basis counts as annual
    PanType pan_type = PanType::Any;
    Setting<bool> confirmed;  // true when absent
};

// One lower-deduction certificate.
struct Certificate {
    Setting<double> rate;
    Setting<OptDate> from, to;        // none: no bound
    Setting<double> limit;            // 0: no limit
    Setting<double> consumed_before;  // 0 when absent
};

struct Settings {
    // By section code and certificate number as written. A section entry that is empty (an
    // empty mapping, null, false, 0, an empty text or list) and a certificate entry that is null
    // or an empty mapping are left out, as if the settings did not name them; any other entry
    // that is not a mapping is kept as the error to raise.
    TextMap<Setting<SectionRule>> sections;
    TextMap<Setting<Certificate>> certificates;

    Setting<double> higher_rate_no_pan;
    Setting<double> nr_cess_percent;
    Setting<double> interest_short_deduction_pm;
    Setting<double> interest_short_payment_pm;
    Setting<double> interest_late_deduction_pm;
    Setting<double> interest_late_payment_pm;
    Setting<double> late_fee_per_day;
    // How the file holds each top-level number setting the forecast cannot use ("not set" when
    // the key is absent), by key: texts that state such a setting quote it as written.
    TextMap<std::string> unusable_numbers_as_written;
    Setting<long long> processing_days;   // whole days, truncated
    Setting<OptDate> filing_date;         // none: the statement's file date
    Setting<OptDate> interest_calc_date;  // none: filing date plus processing_days

    Setting<TextList> government_deductor_types;
    Setting<TextList> book_entry_mode_values;
    Setting<TextList> no_deduction_remarks_26q;
    Setting<TextList> pan_error_values;
    std::optional<std::string> lower_deduction_remark;  // none when not a text: matches no remark
    Setting<DigitGrouping> number_grouping;  // "international" (also when absent) or "indian"
};

// The entry of a section code or certificate number, or nullptr when the settings have none.
template <class T>
const T* find_entry(const TextMap<T>& entries, std::string_view key) {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

// The SectionRule of a code, or nullptr when the table has none; an entry that is not a mapping
// fails here.
inline const SectionRule* section_rule(const Settings& settings, std::string_view code) {
    const Setting<SectionRule>* entry = find_entry(settings.sections, code);
    return entry ? &entry->get() : nullptr;
}

}  // namespace corvantis

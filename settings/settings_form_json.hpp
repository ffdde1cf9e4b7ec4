// Between the settings form and the settings file's JSON document (the settings library's own).
#pragma once

#include "settings/settings_form.hpp"
#include "settings/settings_json.hpp"

namespace corvantis {

// The top-level keys in the order the settings file is written.
inline constexpr const char* KEY_ORDER[] = {
    "_readme",
    "sections",
    "higher_rate_no_pan",
    "nr_cess_percent",
    "interest_short_deduction_pm",
    "interest_short_payment_pm",
    "interest_late_deduction_pm",
    "interest_late_payment_pm",
    "late_fee_per_day",
    "government_deductor_types",
    "book_entry_mode_values",
    "processing_days",
    "filing_date",
    "interest_calc_date",
    "no_deduction_remarks_26q",
    "lower_deduction_remark",
    "pan_error_values",
    "certificates",
    "number_grouping",
};

// The merged settings document of the settings file `file` (load_config_from), the built-in one
// when there is no file.
SettingsJson merged_settings_of(const std::filesystem::path& file);

// The form of a merged settings document (load_config's).
SettingsForm form_of_json(const SettingsJson& merged);

// The document of `form` laid into `base` (the merged document it was read from): see
// save_settings_form. The form must be free of problems.
SettingsJson json_of_form(const SettingsForm& form, const SettingsJson& base);

// `form` as it reads back once written: texts trimmed, certificate numbers in capitals, numbers
// in the form the file writes them (2.50 as 2.5), the built-in section codes first in their
// built-in order.
SettingsForm written_form(const SettingsForm& form);

}  // namespace corvantis

// The settings file as a form the window edits: every setting a user may change, each number
// as the text it is written with (2.0 stays "2.0"), so that a value left alone is written back
// exactly as it stood and one that is typed is written as typed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace corvantis {

// One row of the section table.
struct SectionForm {
    std::string code;
    std::string desc;
    std::string rate;
    std::string threshold;        // "" when the file gives none
    std::string threshold_basis;  // "annual" or "per_txn" (another value is kept as written)
    std::string pan_type;         // "", "individual" or "non_individual"
    bool confirmed = true;

    bool operator==(const SectionForm&) const = default;
};

// One lower-deduction certificate.
struct CertificateForm {
    std::string number;
    std::string rate;
    std::string limit;            // "" when the file gives none
    std::string consumed_before;  // "" when the file gives none
    std::string from;             // YYYY-MM-DD or ""
    std::string to;

    bool operator==(const CertificateForm&) const = default;
};

// How figures group their digits: 1,234,567.00 or 12,34,567.00.
inline constexpr const char* GROUPING_INTERNATIONAL = "international";
inline constexpr const char* GROUPING_INDIAN = "indian";

struct SettingsForm {
    std::vector<SectionForm> sections;  // in the file's order
    std::string higher_rate_no_pan;
    std::string nr_cess_percent;
    std::string interest_short_deduction_pm;
    std::string interest_short_payment_pm;
    std::string interest_late_deduction_pm;
    std::string interest_late_payment_pm;
    std::string late_fee_per_day;
    std::vector<std::string> government_deductor_types;
    std::vector<std::string> book_entry_mode_values;
    std::string processing_days;
    std::string filing_date;         // YYYY-MM-DD or ""
    std::string interest_calc_date;  // YYYY-MM-DD or ""
    std::vector<std::string> no_deduction_remarks_26q;
    std::string lower_deduction_remark;
    std::vector<std::string> pan_error_values;
    std::vector<CertificateForm> certificates;  // in the file's order
    std::string number_grouping = GROUPING_INTERNATIONAL;

    bool operator==(const SettingsForm&) const = default;
};

// The top-level settings of the form, by key: those written as numbers, those written as texts,
// and the lists of texts.
struct FormText {
    const char* key;
    std::string SettingsForm::*field;
};
struct FormList {
    const char* key;
    std::vector<std::string> SettingsForm::*field;
};
inline constexpr FormText FORM_NUMBERS[] = {
    {"higher_rate_no_pan", &SettingsForm::higher_rate_no_pan},
    {"nr_cess_percent", &SettingsForm::nr_cess_percent},
    {"interest_short_deduction_pm", &SettingsForm::interest_short_deduction_pm},
    {"interest_short_payment_pm", &SettingsForm::interest_short_payment_pm},
    {"interest_late_deduction_pm", &SettingsForm::interest_late_deduction_pm},
    {"interest_late_payment_pm", &SettingsForm::interest_late_payment_pm},
    {"late_fee_per_day", &SettingsForm::late_fee_per_day},
    {"processing_days", &SettingsForm::processing_days},
};
inline constexpr FormText FORM_TEXTS[] = {
    {"filing_date", &SettingsForm::filing_date},
    {"interest_calc_date", &SettingsForm::interest_calc_date},
    {"lower_deduction_remark", &SettingsForm::lower_deduction_remark},
    {"number_grouping", &SettingsForm::number_grouping},
};
inline constexpr FormList FORM_LISTS[] = {
    {"government_deductor_types", &SettingsForm::government_deductor_types},
    {"book_entry_mode_values", &SettingsForm::book_entry_mode_values},
    {"no_deduction_remarks_26q", &SettingsForm::no_deduction_remarks_26q},
    {"pan_error_values", &SettingsForm::pan_error_values},
};

// The form of the settings file `file` as the program reads it: the built-in settings overlaid
// by the file's (a missing file gives the built-in settings and is not created). Fails with the
// loader's error for a file that cannot be read or is not a settings file.
SettingsForm read_settings_form(const std::filesystem::path& file);

// The form of the built-in settings.
SettingsForm default_settings_form();

}  // namespace corvantis

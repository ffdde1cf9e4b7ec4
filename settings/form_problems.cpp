/*
 * Checks settings still held as the text typed into a form, and lists what is wrong instead of
 * stopping at the first problem. form_problems passes one collector through the section rows, then
 * the single settings, then the certificate rows, so the list follows that order. Each problem
 * carries the setting's key, its row and field where it has them, and a message for the user.
 */
#include "settings/form_problems.hpp"

#include <map>
#include <string_view>

#include "base/error.hpp"
#include "base/latin1.hpp"
#include "settings/settings_json.hpp"

namespace corvantis {

namespace {

struct Label {
    std::string_view key;
    std::string_view label;
};

// The window's label of each top-level setting.
constexpr Label LABELS[] = {
    {"sections", "Sections"},
    {"higher_rate_no_pan", "Rate without a valid PAN (%)"},
    {"nr_cess_percent", "Cess for non-residents (%)"},
    {"interest_short_deduction_pm", "Interest on short deduction (% a month)"},
    {"interest_short_payment_pm", "Interest on short payment (% a month)"},
    {"interest_late_deduction_pm", "Interest on late deduction (% a month)"},
    {"interest_late_payment_pm", "Interest on late payment (% a month)"},
    {"late_fee_per_day", "Late filing fee per day (Rs)"},
    {"government_deductor_types", "Government deductor types"},
    {"book_entry_mode_values", "Book-entry deposit modes"},
    {"processing_days", "Processing days"},
    {"filing_date", "Filing date"},
    {"interest_calc_date", "Interest estimated up to"},
    {"no_deduction_remarks_26q", "Remarks for no deduction (Form 140)"},
    {"lower_deduction_remark", "Remark for lower deduction"},
    {"pan_error_values", "Texts quoted instead of a PAN"},
    {"certificates", "Certificates"},
    {"number_grouping", "Digit grouping"},
};

// How a number field must be: whether it may be empty, and its upper bound (percent fields).
struct NumberRule {
    // When false, an empty field passes without a problem; text that is not empty must still be a
    // number.
    bool required;
    double at_most;  // 0: no upper bound
    // The value counts, not its spelling: 7.0 passes as whole, 7.5 does not.
    bool whole;
};
// The message for a value over the bound says "100 %" in fixed words, so this bound and that text
// must change together.
constexpr NumberRule PERCENT{true, 100, false};
constexpr NumberRule AMOUNT{false, 0, false};

// Collects the problems, each message beginning with the field's name.
struct Problems {
    std::vector<FormProblem> list;

    void add(std::string key, std::optional<std::size_t> row, std::string field,
             std::string message) {
        list.push_back({std::move(key), row, std::move(field), std::move(message)});
    }

    // Checks the number text of a field; `name` begins the message.
    void number(const std::string& text, const NumberRule& rule, const std::string& name,
                const std::string& key, std::optional<std::size_t> row = {},
                const std::string& field = {}) {
        // Trimmed for the empty test and for quoting in messages, so a field of blanks counts as
        // empty.
        const std::string_view t = trim_utf8(text);
        if (t.empty()) {
            if (rule.required) add(key, row, field, name + ": a number is needed");
            return;
        }
        const std::optional<double> value = form_number(text);
        if (!value) {
            add(key, row, field, name + ": \"" + std::string(t) + "\" is not a number");
        } else if (*value < 0) {
            // At most one problem is added per number, by the first test that fails: -5 in a
            // percent field is only "below 0".
            add(key, row, field, name + ": " + std::string(t) + " is below 0");
        } else if (rule.at_most > 0 && *value > rule.at_most) {
            add(key, row, field, name + ": " + std::string(t) + " is more than 100 %");
        } else if (rule.whole && *value != static_cast<double>(static_cast<long long>(*value))) {
            add(key, row, field, name + ": " + std::string(t) + " is not a whole number of days");
        }
    }

    // Checks that the key of table row `row` is given and not given before (`seen`: the rows so
    // far by key); `what` names the key in the message.
    void unique_key(const std::string& value, std::map<std::string, std::size_t>& seen,
                    const std::string& name, const std::string& key, std::size_t row,
                    const std::string& field, const std::string& what) {
        // An empty key is not entered in `seen`, so two rows without a key are both reported as
        // empty and not as duplicates of each other.
        if (value.empty()) {
            // emplace leaves an existing entry alone, so `it` stays on the first row with this
            // key. With one code at indexes 0, 2 and 4, the problems say "rows 1 and 3" and "rows
            // 1 and 5", each attached to the later row.
            add(key, row, field, name + ": the " + what + " is empty");
        } else if (const auto [it, added] = seen.emplace(value, row); !added) {
            add(key, row, field,
                name + ": the " + what + " is given twice, in rows " +
                    std::to_string(it->second + 1) + " and " + std::to_string(row + 1));
        }
    }

    // Checks a date text; returns the date when it is one.
    OptDate date(const std::string& text, const std::string& name, const std::string& key,
                 std::optional<std::size_t> row = {}, const std::string& field = {}) {
        // iso reports bad text by throwing Error, which becomes an entry in the list here so that
        // the remaining fields are still checked.
        try {
            return iso(text, name);
        } catch (const Error&) {
            add(key, row, field,
                name + ": \"" + std::string(trim_utf8(text)) +
                    "\" is not a date of the form YYYY-MM-DD");
            return std::nullopt;
        }
    }
};

// Names a table row for messages: "Section 1027" when it has a key, or "Section in row 3" for
// index 2 without one, as rows are counted from 1 for the reader.
std::string row_name(std::string_view table, std::size_t row, const std::string& key) {
    const std::string_view k = trim_utf8(key);
    if (k.empty()) return std::string(table) + " in row " + std::to_string(row + 1);
    return std::string(table) + " " + std::string(k);
}

void check_sections(const SettingsForm& form, Problems& p) {
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < form.sections.size(); ++i) {
        const SectionForm& s = form.sections[i];
        const std::string name = row_name("Section", i, s.code);
        // Codes are compared after trimming, so "1027" and " 1027 " are the same section given
        // twice.
        p.unique_key(std::string(trim_utf8(s.code)), seen, name, "sections", i, "code",
                     "section code");
        p.number(s.rate, PERCENT, name + ", rate (%)", "sections", i, "rate");
        p.number(s.threshold, AMOUNT, name + ", threshold (Rs)", "sections", i, "threshold");
    }
}

void check_certificates(const SettingsForm& form, Problems& p) {
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < form.certificates.size(); ++i) {
        const CertificateForm& c = form.certificates[i];
        const std::string name = row_name("Certificate", i, c.number);
        // Upper-cased as well as trimmed, so "ab12" and "AB12" count as one certificate, while the
        // messages keep the number as typed.
        p.unique_key(upper_utf8(trim_utf8(c.number)), seen, name, "certificates", i, "number",
                     "certificate number");
        p.number(c.rate, PERCENT, name + ", rate (%)", "certificates", i, "rate");
        p.number(c.limit, AMOUNT, name + ", limit (Rs)", "certificates", i, "limit");
        p.number(c.consumed_before, AMOUNT, name + ", consumed before (Rs)", "certificates", i,
                 "consumed_before");
        const OptDate from = p.date(c.from, name + ", valid from", "certificates", i, "from");
        const OptDate to = p.date(c.to, name + ", valid to", "certificates", i, "to");
        // Compared only when both dates were read, so a date already reported as malformed does
        // not bring a second problem. Equal dates pass, which allows a certificate valid for a
        // single day.
        if (from && to && *from > *to)
            p.add("certificates", i, "from",
                  name + ", valid from: " + std::string(trim_utf8(c.from)) +
                      " is after the last day of validity, " + std::string(trim_utf8(c.to)));
    }
}

}  // namespace

// A key without a label is returned as it is, so a message can still name the setting.
std::string setting_label(const std::string& key) {
    for (const Label& l : LABELS)
        if (l.key == key) return std::string(l.label);
    return key;
}

// Reads the text by JSON's number rules: "0.5" and "1e2" are numbers, while "1,000", ".5" and "+5"
// are not. Empty text also gives nullopt, so a caller that must tell empty from malformed has to
// test for it first, as Problems::number does.
std::optional<double> form_number(const std::string& text) {
    const std::string_view t = trim_utf8(text);
    if (t.empty()) return std::nullopt;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    // Text such as "true" parses well and is caught by the is_number test.
    const SettingsJson value = SettingsJson::parse(t, nullptr, false);
    if (value.is_discarded() || !value.is_number()) return std::nullopt;
    return value.get<double>();
}

std::vector<FormProblem> form_problems(const SettingsForm& form) {
    Problems p;
    check_sections(form, p);
    struct Top {
        const char* key;
        // A reference into `form`, so the table copies no text and must not outlive the form.
        const std::string& text;
        NumberRule rule;
    };
    // The last two are required like the percentages but have no upper bound, and only
    // processing_days must be whole.
    const Top tops[] = {
        {"higher_rate_no_pan", form.higher_rate_no_pan, PERCENT},
        {"nr_cess_percent", form.nr_cess_percent, PERCENT},
        {"interest_short_deduction_pm", form.interest_short_deduction_pm, PERCENT},
        {"interest_short_payment_pm", form.interest_short_payment_pm, PERCENT},
        {"interest_late_deduction_pm", form.interest_late_deduction_pm, PERCENT},
        {"interest_late_payment_pm", form.interest_late_payment_pm, PERCENT},
        {"late_fee_per_day", form.late_fee_per_day, {true, 0, false}},
        {"processing_days", form.processing_days, {true, 0, true}},
    };
    for (const Top& t : tops) p.number(t.text, t.rule, setting_label(t.key), t.key);
    // Only the form of these two dates is checked; they are not compared with each other.
    for (const char* key : {"filing_date", "interest_calc_date"})
        p.date(std::string_view(key) == "filing_date" ? form.filing_date : form.interest_calc_date,
               setting_label(key), key);
    // Matched exactly, without trimming or change of case, so any other spelling, even an empty
    // one, is a problem.
    if (form.number_grouping != GROUPING_INTERNATIONAL && form.number_grouping != GROUPING_INDIAN)
        p.add("number_grouping", {}, {},
              setting_label("number_grouping") + ": \"" + form.number_grouping +
                  "\" is neither \"international\" nor \"indian\"");
    check_certificates(form, p);
    // The move is needed because `list` is a member of a local object, which a plain return would
    // copy.
    return std::move(p.list);
}

}  // namespace corvantis

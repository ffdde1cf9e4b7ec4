#include "forecast/identity_checks.hpp"

#include <algorithm>
#include <unordered_set>

#include "forecast/deductor_tables.hpp"
#include "forecast/pan.hpp"
#include "forecast/payment_code_forms.hpp"
#include "base/latin1.hpp"
#include "base/program.hpp"
#include "statement/value_forms.hpp"

namespace corvantis {

namespace {

// A code as the settings and the statement are compared: trimmed and upper-cased.
std::string trimmed_upper(std::string_view text) {
    // Both sides of a comparison go through here, so " a " in the settings equals "A" in the
    // statement.
    return upper_utf8(trim_utf8(text));
}

// The JR compares the deductor type of the statement with the TAN master; a type that does not
// fit the category of the deductor's own PAN is likely to be queried.
void deductor_type_check(const HeaderRecord& bh, std::string_view deductor_type, Result& result) {
    const std::string pan = trimmed_upper(field(bh, 14));
    // A well-formed PAN has ten characters, which keeps pan[3] below in range. A blank type has
    // nothing to compare, so it raises no warning.
    if (!is_well_formed_pan(pan) || deductor_type.empty()) return;
    const auto allowed = letter_lookup(DEDUCTOR_TYPE_FOR_PAN, pan[3]);
    // The allowed types are single letters packed in one string, so membership is a substring
    // search. A category letter without an entry in the table raises nothing.
    if (!allowed || allowed->find(deductor_type) != std::string_view::npos) return;
    std::string expected;
    // Spells the packed letters out for the message: "XY" becomes "X / Y".
    for (char letter : *allowed) {
        if (!expected.empty()) expected += " / ";
        expected.push_back(letter);
    }
    const std::string_view type_name = code_lookup(DEDUCTOR_TYPE, deductor_type).value_or("?");
    const std::string_view category = letter_lookup(PAN_CATEGORY, pan[3]).value_or("");
    warn(result, Severity::Medium, "Deductor", {}, {}, pan, field(bh, 18),
         "Deductor type '" + std::string(deductor_type) + "' (" + std::string(type_name) +
             ") does not match the deductor PAN category (" + std::string(category) +
             "; expected type " + expected +
             "). The JR compares type per statement with the TAN "
             "master",
         "Confirm the deductor category with the TAN master and correct the statement");
}

// A payment code of the other form (a resident's code on Form 144, a non-resident's on Form 140)
// is most likely a slip in the rows' section; they are still assessed as the code's entry says.
void wrong_form_check(std::string_view code, bool is_27q, Result& result) {
    const CodeForm* run = code_form(code);
    const std::string_view form = is_27q ? "144" : "140";
    if (!run || run->form == form) return;
    warn(result, Severity::Medium, "Section master", {}, {}, {}, {},
         "Section " + std::string(code) + " is a Form " + std::string(run->form) +
             " payment code (" + std::string(run->kind) + ") but this statement is Form " +
             std::string(form),
         "Check the section code of its rows before filing");
}

// Every section code the rows use, in character-code order, against the section table and
// against the form of the statement.
void section_table_check(std::span<const DeducteeRow> rows, const Settings& settings, bool is_27q,
                         Result& result) {
    std::unordered_set<std::string_view> distinct;
    for (const DeducteeRow& row : rows) distinct.insert(row.sec());
    std::vector<std::string_view> codes(distinct.begin(), distinct.end());
    std::sort(codes.begin(), codes.end());  // UTF-8 byte order is character-code order
    const std::string config_name(CONFIG_NAME);
    for (std::string_view code : codes) {
        const std::string c(code);
        const SectionRule* rule = section_rule(settings, code);
        if (!rule) {
            warn(result, Severity::Medium, "Section master", {}, {}, {}, {},
                 "Section " + c + " not in config - its rows were not rate-checked",
                 "Add " + c + " to " + config_name);
        } else if (!rule->confirmed.get()) {
            warn(result, Severity::Info, "Section master", {}, {}, {}, {},
                 "Section " + c + " checked at " + rule->rate_as_written.get() +
                     "% - rate not yet confirmed by a TRACES JR",
                 "Confirm and set confirmed=true in " + config_name);
        }
        wrong_form_check(code, is_27q, result);
    }
}

}  // namespace

DeductorFacts identity_checks(const StatementRecords& records, const Settings& settings,
                              bool is_27q, Result& result) {
    const HeaderRecord& bh = *records.bh;
    const std::string deductor_type = trimmed_upper(field(bh, 31));
    DeductorFacts facts;
    for (const std::string& code : settings.government_deductor_types.get())
        facts.is_govt = facts.is_govt || trimmed_upper(code) == deductor_type;
    for (const std::string& mode : settings.book_entry_mode_values.get())
        facts.book_entry_modes.push_back(trimmed_upper(mode));

    deductor_type_check(bh, deductor_type, result);
    section_table_check(records.all_dd, settings, is_27q, result);
    return facts;
}

}  // namespace corvantis

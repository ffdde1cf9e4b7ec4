/*
 * Turns the merged settings document into texts and rows that can be edited, and an edited form
 * back into a document. Reading goes from merged_settings_of to form_of_json. Writing goes through
 * json_of_form, which first normalises the form with written_form and then lays it into the
 * document it was read from, so that keys the form has no field for survive. The FORM_ tables
 * drive the top-level settings in both directions. Writing parses the numbers without checking
 * them, so the form must have been checked beforehand.
 */
#include "settings/settings_form.hpp"

#include <algorithm>
#include <system_error>

#include "base/error.hpp"
#include "base/latin1.hpp"
#include "base/program.hpp"
#include "base/utf8_path.hpp"
#include "settings/default_config.hpp"
#include "settings/form_problems.hpp"
#include "settings/load_config.hpp"
#include "settings/read_settings.hpp"
#include "settings/settings_form_json.hpp"

namespace corvantis {

namespace {

// A value as the form shows it: numbers and texts as written, "" for none or null.
std::string form_text(const SettingsJson* value) {
    if (!value || value->is_null()) return {};
    return setting_as_written(*value);
}

// Anything but a list gives an empty list, and an entry that is not a text becomes the text it was
// written with.
std::vector<std::string> form_list(const SettingsJson* value) {
    std::vector<std::string> out;
    if (!value || !value->is_array()) return out;
    for (const SettingsJson& entry : *value) out.push_back(setting_as_written(entry));
    return out;
}

SectionForm section_form(const std::string& code, const SettingsJson& entry) {
    SectionForm row;
    row.code = code;
    row.desc = form_text(member(entry, "desc"));
    row.rate = form_text(member(entry, "rate"));
    row.threshold = form_text(member(entry, "threshold"));
    const SettingsJson* basis = member(entry, "threshold_basis");
    // A basis that is missing or not a text reads as "annual"; another text passes through
    // unchanged.
    row.threshold_basis = basis && basis->is_string() ? basis->get<std::string>() : "annual";
    row.pan_type = form_text(member(entry, "pan_type"));
    const SettingsJson* confirmed = member(entry, "confirmed");
    // Only a literal false makes the row unconfirmed: a missing member, null or the text "false"
    // all leave it true.
    row.confirmed = !(confirmed && confirmed->is_boolean() && !confirmed->get<bool>());
    return row;
}

CertificateForm certificate_form(const std::string& number, const SettingsJson& entry) {
    // The values must stand in the member order of CertificateForm: all six are strings, so two
    // swapped ones would still compile.
    return {number,
            form_text(member(entry, "rate")),
            form_text(member(entry, "limit")),
            form_text(member(entry, "consumed_before")),
            form_text(member(entry, "from")),
            form_text(member(entry, "to"))};
}

// A number of the form as the file writes it: parsed as JSON and written again.
SettingsJson number_json(const std::string& text) {
    // parse throws on text that is not JSON, empty text included, so callers rule that out first
    // or rely on a checked form.
    return SettingsJson::parse(std::string(trim_utf8(text)));
}

std::string written_number(const std::string& text) {
    // Empty text and text that is no number come back merely trimmed, so a half-typed form can be
    // normalised without an exception. A number takes the spelling dump gives it: "2.50" becomes
    // "2.5", while "2.0" keeps its decimal point.
    if (trim_utf8(text).empty() || !form_number(text)) return std::string(trim_utf8(text));
    return number_json(text).dump();
}

std::vector<std::string> written_list(const std::vector<std::string>& list) {
    std::vector<std::string> out;
    // Entries that are blank once trimmed are dropped; order and duplicates stay.
    for (const std::string& entry : list)
        if (const std::string_view t = trim_utf8(entry); !t.empty()) out.emplace_back(t);
    return out;
}

// The members of `old` (when it is a mapping) that `fresh` does not hold, appended to it.
void keep_unknown_members(SettingsJson& fresh, const SettingsJson* old) {
    if (!old || !old->is_object()) return;
    for (const auto& [key, value] : old->items())
        if (!fresh.contains(key)) fresh[key] = value;
}

// The rate must be a number, as number_json throws otherwise. The basis and the confirmed flag are
// written even when the file had left them out, so their defaults become explicit on the first
// save.
SettingsJson section_json(const SectionForm& row, const SettingsJson* old) {
    SettingsJson entry = SettingsJson::object();
    entry["desc"] = row.desc;
    entry["rate"] = number_json(row.rate);
    if (!row.threshold.empty()) entry["threshold"] = number_json(row.threshold);
    entry["threshold_basis"] = row.threshold_basis;
    if (!row.pan_type.empty()) entry["pan_type"] = row.pan_type;
    entry["confirmed"] = row.confirmed;
    keep_unknown_members(entry, old);
    return entry;
}

SettingsJson certificate_json(const CertificateForm& row, const SettingsJson* old) {
    SettingsJson entry = SettingsJson::object();
    entry["rate"] = number_json(row.rate);
    if (!row.limit.empty()) entry["limit"] = number_json(row.limit);
    if (!row.consumed_before.empty()) entry["consumed_before"] = number_json(row.consumed_before);
    // Both dates are written even when empty, as "".
    entry["from"] = row.from;
    entry["to"] = row.to;
    keep_unknown_members(entry, old);
    return entry;
}

// Gives nullptr when the table or the key is absent, as for a row newly added in the form;
// keep_unknown_members then has nothing to carry over.
const SettingsJson* entry_of(const SettingsJson& base, const char* table, const std::string& key) {
    const SettingsJson* all = member(base, table);
    return all ? member(*all, key) : nullptr;
}

// Where the built-in table has `code` (past its end for a code of the user's own).
std::size_t builtin_position(const SettingsJson& builtin, const std::string& code) {
    std::size_t at = 0;
    for (const auto& [key, entry] : builtin.items()) {
        // Trimmed here because written_form sorts the rows before it trims their codes.
        if (key == trim_utf8(code)) return at;
        ++at;
    }
    return at;
}

}  // namespace

SettingsForm form_of_json(const SettingsJson& merged) {
    SettingsForm form;
    if (const SettingsJson* sections = member(merged, "sections"))
        for (const auto& [code, entry] : sections->items())
            if (!empty_section_entry(entry)) form.sections.push_back(section_form(code, entry));
    if (const SettingsJson* certificates = member(merged, "certificates");
        certificates && certificates->is_object())
        for (const auto& [number, entry] : certificates->items())
            if (!empty_certificate_entry(entry))
                form.certificates.push_back(certificate_form(number, entry));
    // form.*k.field reads as form.*(k.field): the table entry names the member to fill. A missing
    // number becomes "".
    for (const FormText& k : FORM_NUMBERS) form.*k.field = form_text(member(merged, k.key));
    // A missing text leaves the field's initial value in place, which keeps number_grouping at
    // "international"; a null one sets it to "".
    for (const FormText& k : FORM_TEXTS)
        if (const SettingsJson* value = member(merged, k.key)) form.*k.field = form_text(value);
    for (const FormList& k : FORM_LISTS) form.*k.field = form_list(member(merged, k.key));
    return form;
}

SettingsForm written_form(const SettingsForm& form) {
    SettingsForm out = form;
    // The built-in codes read back in their built-in order, before the user's own.
    const SettingsJson defaults = default_config();
    const SettingsJson& builtin = defaults["sections"];
    // With three built-in codes these get positions 0 to 2 and any other code gets 3. Those ties
    // are why the sort must be stable: it leaves the user's own codes in the order of the form.
    std::stable_sort(out.sections.begin(), out.sections.end(),
                     [&](const SectionForm& a, const SectionForm& b) {
                         return builtin_position(builtin, a.code) < builtin_position(builtin, b.code);
                     });
    for (SectionForm& row : out.sections) {
        row.code = std::string(trim_utf8(row.code));
        row.rate = written_number(row.rate);
        row.threshold = written_number(row.threshold);
    }
    for (CertificateForm& row : out.certificates) {
        row.number = upper_utf8(trim_utf8(row.number));
        row.rate = written_number(row.rate);
        row.limit = written_number(row.limit);
        row.consumed_before = written_number(row.consumed_before);
        row.from = std::string(trim_utf8(row.from));
        row.to = std::string(trim_utf8(row.to));
    }
    for (const FormText& k : FORM_NUMBERS) out.*k.field = written_number(out.*k.field);
    // The remark is the one text of this table that keeps its outer spaces.
    for (const FormText& k : FORM_TEXTS)
        if (std::string_view(k.key) != "lower_deduction_remark")
            out.*k.field = std::string(trim_utf8(out.*k.field));
    for (const FormList& k : FORM_LISTS) out.*k.field = written_list(out.*k.field);
    return out;
}

SettingsJson json_of_form(const SettingsForm& input, const SettingsJson& base) {
    // Normalising comes first so that the trimmed codes and capitalised numbers serve both as the
    // new keys and to find the old entries in `base`.
    const SettingsForm form = written_form(input);
    SettingsJson sections = SettingsJson::object();
    // Rows with the same code after trimming share one key, and the last of them wins.
    for (const SectionForm& row : form.sections)
        sections[row.code] = section_json(row, entry_of(base, "sections", row.code));
    // A built-in section the user removed stays removed only as an empty entry.
    const SettingsJson defaults = default_config();
    for (const auto& [code, entry] : defaults["sections"].items())
        if (!sections.contains(code)) sections[code] = SettingsJson::object();
    SettingsJson certificates = SettingsJson::object();
    for (const CertificateForm& row : form.certificates)
        certificates[row.number] = certificate_json(row, entry_of(base, "certificates", row.number));

    SettingsJson out = SettingsJson::object();
    const SettingsJson* readme = member(base, "_readme");
    out["_readme"] = readme ? *readme : defaults["_readme"];
    out["sections"] = std::move(sections);
    out["certificates"] = std::move(certificates);
    for (const FormText& n : FORM_NUMBERS) out[n.key] = number_json(form.*n.field);
    for (const FormText& t : FORM_TEXTS) out[t.key] = form.*t.field;
    for (const FormList& l : FORM_LISTS) out[l.key] = form.*l.field;
    // Every key in its documented place, then the keys the program does not know, as they stood.
    SettingsJson ordered = SettingsJson::object();
    // A new setting needs a place in KEY_ORDER as well as in a FORM_ table. Without it the form's
    // value is dropped and the loop below copies the old one from `base`; a key listed here but
    // never set in `out` would be written as null.
    for (const char* key : KEY_ORDER) ordered[key] = out[key];
    for (const auto& [key, value] : base.items())
        if (!ordered.contains(key)) ordered[key] = value;
    return ordered;
}

SettingsForm default_settings_form() {
    return form_of_json(default_config());
}

SettingsJson merged_settings_of(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return default_config();
    // Only the folder is handed on below, so a file of another name has to be refused here. The
    // test comes after the one for existence: a missing file gives the built-in settings whatever
    // its name.
    if (file.filename() != std::filesystem::path(std::string(CONFIG_NAME)))
        throw Error(utf8_of_path(file) + ": a settings file is named " + std::string(CONFIG_NAME));
    return read_config_from(file.parent_path());
}

// The merged document is not kept, so writing the form back needs it again as the `base` of
// json_of_form.
SettingsForm read_settings_form(const std::filesystem::path& file) {
    return form_of_json(merged_settings_of(file));
}

}  // namespace corvantis

#include "forecast/steps.hpp"
#include "statement/latin1.hpp"
#include "statement/value_forms.hpp"

namespace corvantis {

namespace {

std::string trimmed_upper(std::string_view text) { return upper_utf8(trim_utf8(text)); }

}  // namespace

DeductorFacts identity_checks(const StatementRecords& records, const Settings& settings,
                              const EngineValues&, Result&) {
    const HeaderRecord& bh = *records.bh;
    const std::string deductor_type = trimmed_upper(field(bh, 31));
    DeductorFacts facts;
    for (const std::string& code : setting_text_list(settings, "government_deductor_types"))
        facts.is_govt = facts.is_govt || trimmed_upper(code) == deductor_type;
    for (const std::string& mode : setting_text_list(settings, "book_entry_mode_values"))
        facts.book_entry_modes.push_back(trimmed_upper(mode));
    // Deductor type against PAN category, section table, unrelated names, identical rows.
    return facts;
}

}  // namespace corvantis

/*
 * Takes a statement's identity from its batch header by field position and builds the display
 * labels for form and year. read_identity hands its header to identity_of, so both routes give the
 * same fields in the same form.
 */
#include "forecast/statement_identity.hpp"

#include <vector>

#include "base/latin1.hpp"
#include "statement/parse_file.hpp"
#include "statement/value_forms.hpp"

namespace corvantis {

StatementIdentity identity_of(const HeaderRecord& bh) {
    StatementIdentity id;
    id.deductor = field(bh, 18);
    id.tan = field(bh, 12);
    id.deductor_pan = field(bh, 14);
    id.form = field(bh, 4);
    id.tax_year = field(bh, 16);
    id.quarter = upper_utf8(field(bh, 17));
    return id;
}

std::optional<StatementIdentity> read_identity(const std::filesystem::path& path) {
    const std::optional<HeaderRecord> bh = read_batch_header(path);
    if (!bh) return std::nullopt;
    return identity_of(*bh);
}

std::string form_label(std::string_view form) {
    const std::string_view kind = form == "144" ? "27Q" : form == "140" ? "26Q" : form;
    std::string label(form);
    label += " (";
    label += kind;
    label += ')';
    return label;
}

// Counted in characters, not bytes: the field was Latin-1, and an accented letter takes two bytes
// here.
std::string tax_year_label(std::string_view year) {
    std::vector<std::size_t> starts;  // where each character begins
    for (std::size_t i = 0; i < year.size(); ++i)
        if ((static_cast<unsigned char>(year[i]) & 0xC0) != 0x80) starts.push_back(i);
    std::string label(year);
    // The insertion point is a byte offset taken from the fifth character's start, so a two-byte
    // letter earlier in the text shifts it and is not split. For "202627" starts[4] is 4, giving
    // "2026-27".
    if (starts.size() == 6) label.insert(starts[4], 1, '-');
    return label;
}

}  // namespace corvantis

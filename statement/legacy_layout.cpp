/*
 * Stops a statement in the old layout with an error that says what gave it away. The form name in
 * the batch header decides first, and the record widths count only when that name is neither old
 * nor new.
 */
#include "statement/legacy_layout.hpp"

#include <array>
#include <string_view>

#include "base/error.hpp"
#include "base/latin1.hpp"
#include "statement/value_forms.hpp"

namespace corvantis {

namespace {

constexpr std::array<std::string_view, 4> OLD_FORMS = {"24Q", "26Q", "27Q", "27EQ"};

// The 2026 layout has 30 challan and 45 deductee fields; the old one 41 and 54 or more.
constexpr std::size_t OLD_CHALLAN_FIELDS = 36;
// Both limits lie between the two layouts: 45 fields stay below 50, 54 reach it.
constexpr std::size_t OLD_DEDUCTEE_FIELDS = 50;

[[noreturn]] void refuse(const std::string& layout) {
    throw Error("This statement uses the " + layout +
                " of tax years up to 2025-26; only Form 140 and Form 144 statements (tax year "
                "2026-27 onward) can be forecast.");
}

}  // namespace

void refuse_old_layout(const HeaderRecord& batch_header, const RecordWidths& widths) {
    const std::string form = upper_utf8(field(batch_header, 4));
    for (std::string_view old : OLD_FORMS)
        if (form == old) refuse("Form " + form + " layout");
    // A named new form passes whatever its widths. Without a known name, 41 challan fields are
    // refused, while a width of 0 never is.
    if (form == "140" || form == "144") return;
    if (widths.challan >= OLD_CHALLAN_FIELDS || widths.deductee >= OLD_DEDUCTEE_FIELDS)
        refuse("eTDS layout (challan records of " + std::to_string(widths.challan) +
               " fields, deductee records of " + std::to_string(widths.deductee) + ")");
}

}  // namespace corvantis

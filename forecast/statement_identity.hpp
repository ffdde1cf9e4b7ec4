// Whose statement it is and for which period, as its batch header gives them, and the labels
// the report, the summary and the window show for them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "statement/records.hpp"

namespace corvantis {

struct StatementIdentity {
    std::string deductor;      // the deductor's name
    std::string tan;           // the deductor's TAN
    std::string deductor_pan;  // the deductor's PAN
    std::string form;          // the form number: "140", "144", ...
    std::string tax_year;      // as the file writes it: "202627"
    std::string quarter;       // upper-cased: "Q1" to "Q4", or whatever the file holds
};

// The identity a batch header gives.
StatementIdentity identity_of(const HeaderRecord& bh);
// The identity of the statement at `path`, read from its batch header alone; none when the file
// cannot be read or has no batch header (its forecast then says why).
std::optional<StatementIdentity> read_identity(const std::filesystem::path& path);

// The form number with the form it replaced: "140 (26Q)", "144 (27Q)"; another number stands
// for itself: "138 (138)".
std::string form_label(std::string_view form);
// A six-character year with a hyphen before its last two: "202627" reads "2026-27". Anything
// else is shown as it is.
std::string tax_year_label(std::string_view year);

}  // namespace corvantis

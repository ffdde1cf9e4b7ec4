// Who the deductor is: its type against its PAN, and the sections it uses against the settings
// and the statement's form.
#pragma once

#include <string>
#include <vector>

#include "forecast/result.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// What the identity step settles for the challan pass.
struct DeductorFacts {
    bool is_govt = false;
    std::vector<std::string> book_entry_modes;  // trimmed, upper-cased
};

// Warns about a deductor type that does not fit the category of the deductor's PAN and about
// sections missing from the settings, not yet confirmed or belonging to the other form; returns
// what the challan pass needs. `is_27q`: the statement is treated as Form 144.
DeductorFacts identity_checks(const StatementRecords& records, const Settings& settings,
                              bool is_27q, Result& result);

}  // namespace corvantis

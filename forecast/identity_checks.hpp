// Who the deductor is: its type against its PAN, and the sections it uses against the settings.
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
// sections missing from the settings or not yet confirmed; returns what the challan pass needs.
DeductorFacts identity_checks(const StatementRecords& records, const Settings& settings,
                              Result& result);

}  // namespace corvantis

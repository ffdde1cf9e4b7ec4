// Looking up a section code in the settings' section table.
#pragma once

#include <string_view>

#include "settings/settings.hpp"

namespace corvantis {

// The SectionRule of a section code, or nullptr when the table has no entry for the code or the
// entry is empty (an empty mapping, null, false, zero, an empty text or list). An entry of any
// other kind than a mapping fails, naming the code.
const Settings* section_rule(const Settings& settings, std::string_view code);

// A SectionRule's `confirmed`: true when absent; fails when it is not true or false.
bool section_confirmed(const Settings& rule, std::string_view code);

}  // namespace corvantis

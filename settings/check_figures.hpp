// Refusing settings whose figures could only be wrong: a negative rate, threshold, fee, limit or
// processing time, and a rate above 100 per cent (at 1e308 no figure is even finite).
#pragma once

#include "settings/settings_json.hpp"

namespace corvantis {

// Fails, naming the key and the settings file, at the first such number of the merged settings.
// Only numbers are checked: a value that is not one stays the error of its first use.
void refuse_wrong_figures(const SettingsJson& merged);

}  // namespace corvantis

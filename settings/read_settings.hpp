// Reading the settings file's JSON into the Settings the forecast takes.
#pragma once

#include "settings/settings.hpp"
#include "settings/settings_json.hpp"

namespace corvantis {

// The Settings of a merged settings document. Never fails: a value the forecast cannot use is
// kept as the error, with the message, that its first use raises.
Settings read_settings(const SettingsJson& json);

}  // namespace corvantis

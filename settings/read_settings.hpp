// Reading the settings file's JSON into the Settings the forecast takes.
#pragma once

#include "settings/settings.hpp"
#include "settings/settings_json.hpp"

namespace corvantis {

// The Settings of a merged settings document. Never fails: a value the forecast cannot use is
// kept as the error, with the message, that its first use raises.
Settings read_settings(const SettingsJson& json);

// A section entry that counts as none, as if the settings did not name the code: an empty
// mapping, null, false, zero, an empty text or list.
bool empty_section_entry(const SettingsJson& entry);
// A certificate entry that counts as none: null or an empty mapping.
bool empty_certificate_entry(const SettingsJson& entry);

}  // namespace corvantis

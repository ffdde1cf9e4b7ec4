// Loads the settings file beside the program, creating it on first run, as the merged JSON
// document (load_settings.hpp gives the Settings the forecast takes).
#pragma once

#include <filesystem>

#include "settings/settings_json.hpp"

namespace corvantis {

// How deeply the settings file's values may nest: far more than any settings need, far less than
// would exhaust a thread's stack while the document is copied.
constexpr int MAX_SETTINGS_DEPTH = 256;

// The settings of the file in app_dir().
SettingsJson load_config();
// The settings of the file `corvantis_config.json` in `dir`: created there from the built-in
// settings when missing (a failure to create it is silent), otherwise read and laid over them.
SettingsJson load_config_from(const std::filesystem::path& dir);
// The same, without refusing the figures that could only be wrong (a negative fee, a rate above
// 100 per cent): for the settings dialog, which shows them beside their fields to be put right.
SettingsJson read_config_from(const std::filesystem::path& dir);
// Lays the user's settings over the built-in ones: each section code replaces the built-in entry
// whole, every other key replaces its value whole, unknown keys are kept.
SettingsJson merge_settings(const SettingsJson& user);

}  // namespace corvantis

// Loads the settings file beside the program, creating it on first run.
#pragma once

#include <filesystem>

#include "settings/settings.hpp"

namespace corvantis {

// The folder that holds the running executable (never the working directory).
std::filesystem::path app_dir();
// The settings of the file in app_dir().
Settings load_config();
// The settings of the file `corvantis_config.json` in `dir`: created there from the built-in
// settings when missing (a failure to create it is silent), otherwise read and laid over them.
Settings load_config_from(const std::filesystem::path& dir);
// Lays the user's settings over the built-in ones: each section code replaces the built-in entry
// whole, every other key replaces its value whole, unknown keys are kept.
Settings merge_settings(const Settings& user);

}  // namespace corvantis

// Where the program's settings come from, read into the Settings the forecast takes.
#pragma once

#include <filesystem>

#include "settings/settings.hpp"

namespace corvantis {

// The folder that holds the running executable (never the working directory).
std::filesystem::path app_dir();
// The Settings of the settings file in app_dir(), created there on first run.
Settings load_settings();
// The Settings of the settings file in `dir` (load_config_from).
Settings load_settings_from(const std::filesystem::path& dir);
// The built-in settings.
Settings default_settings();

}  // namespace corvantis

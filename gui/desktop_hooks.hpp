// The window's contacts with the world outside it, replaceable so tests can stand in for them.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "settings/settings.hpp"

class QWidget;

namespace corvantis {

struct DesktopHooks {
    // The modal file-open dialog; returns the chosen path, or "" when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& folder,
                          const QString& filters)>
        choose_file;
    // The settings for one forecast, read afresh on every call.
    std::function<Settings()> load_settings;
    // Opens a file or a folder with the desktop's default handler.
    std::function<void(const std::filesystem::path&)> open_path;
    // The folders in which the logo and the icon are looked up, first match wins.
    std::vector<std::filesystem::path> resource_folders;
    // The density scale to use instead of the screen's.
    std::optional<double> scale;
};

// The file dialog of the system, load_settings(), open_path() and resource_folders().
DesktopHooks default_hooks();

}  // namespace corvantis

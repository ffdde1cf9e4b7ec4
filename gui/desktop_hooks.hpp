// The window's contacts with the world outside it, replaceable so tests can stand in for them.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "base/progress.hpp"
#include "settings/settings.hpp"

class QWidget;

namespace corvantis {

struct DesktopHooks {
    // The modal file-open dialog for one file; returns the chosen path, or "" when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& folder,
                          const QString& filters)>
        choose_file;
    // The same dialog taking several files; returns none when cancelled. When set, the window
    // asks this one instead of choose_file.
    std::function<QStringList(QWidget* parent, const QString& title, const QString& folder,
                              const QString& filters)>
        choose_files;
    // The settings for one forecast, read afresh on every call, on the forecast's own thread.
    std::function<Settings()> load_settings;
    // Sees every progress step of a forecast, on the forecast's own thread; empty by default.
    // Tests use it to hold a forecast at a given stage.
    std::function<void(const ProgressStep&)> watch_run;
    // Opens a file or a folder with the desktop's default handler.
    std::function<void(const std::filesystem::path&)> open_path;
    // Shows a file in its folder: Explorer with the file selected on Windows, the folder opened
    // elsewhere.
    std::function<void(const std::filesystem::path&)> show_in_folder;
    // The folders in which the logo and the icon are looked up, first match wins.
    std::vector<std::filesystem::path> resource_folders;
    // The density scale to use instead of the screen's.
    std::optional<double> scale;
    // The file in which the window keeps what it remembers (recent statements, the last
    // folder and PAN status list, its place); empty: it remembers nothing.
    std::filesystem::path memory_file;
    // The settings file that Settings > "Rates and certificates..." edits: the one
    // load_settings reads.
    std::filesystem::path settings_file;
};

// The file dialog of the system, load_settings(), open_path(), show_in_explorer(),
// resource_folders() and the memory file beside the settings file.
DesktopHooks default_hooks();

}  // namespace corvantis

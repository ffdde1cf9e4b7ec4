/*
 * Binds the hooks to the real dialogs, settings loader and shell through lambdas that capture
 * nothing, so the returned struct depends on no local of this function.
 */
#include "gui/desktop_hooks.hpp"

#include <QFileDialog>

#include "gui/open_path.hpp"
#include "gui/resource_path.hpp"
#include "base/program.hpp"
#include "gui/window_memory.hpp"
#include "settings/load_settings.hpp"

namespace corvantis {

DesktopHooks default_hooks() {
    // watch_run and scale stay unset here; calling an empty std::function throws, so test
    // watch_run first.
    DesktopHooks hooks;
    hooks.choose_file = [](QWidget* parent, const QString& title, const QString& folder,
                           const QString& filters) {
        return QFileDialog::getOpenFileName(parent, title, folder, filters);
    };
    hooks.choose_files = [](QWidget* parent, const QString& title, const QString& folder,
                            const QString& filters) {
        return QFileDialog::getOpenFileNames(parent, title, folder, filters);
    };
    hooks.load_settings = [] { return load_settings(); };
    hooks.open_path = [](const std::filesystem::path& path) { open_path(path); };
#ifdef _WIN32
    hooks.show_in_folder = [](const std::filesystem::path& file) { show_in_explorer(file); };
#else
    // For /home/out/report.xlsx this opens /home/out.
    hooks.show_in_folder = [](const std::filesystem::path& file) { open_path(file.parent_path()); };
#endif
    hooks.resource_folders = resource_folders();
    // If the first app_dir() throws, both paths stay empty and the other hooks are still returned.
    try {
        hooks.memory_file = app_dir() / MEMORY_NAME;
        hooks.settings_file = app_dir() / CONFIG_NAME;
    } catch (const std::exception&) {
        // No folder for it: the window remembers nothing.
    }
    return hooks;
}

}  // namespace corvantis

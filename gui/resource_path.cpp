/*
 * Looks for an optional resource file by name in an ordered list of folders and returns the first
 * match.
 */
#include "gui/resource_path.hpp"

#include "settings/load_settings.hpp"

namespace corvantis {

std::optional<std::filesystem::path> package_resource_dir() {
    return std::nullopt;
}

std::optional<std::filesystem::path> find_resource(
    const std::vector<std::filesystem::path>& folders, std::string_view name) {
    for (const auto& folder : folders) {
        // The name is taken as UTF-8, whatever the platform's narrow encoding.
        const auto file = folder / std::filesystem::path(std::u8string(name.begin(), name.end()));
        std::error_code ec;
        // The error_code form reports failure as false instead of throwing, so an unreadable
        // folder is passed over.
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> resource_folders() {
    std::vector<std::filesystem::path> folders;
    if (auto package = package_resource_dir()) folders.push_back(*package);
    folders.push_back(app_dir());
    return folders;
}

std::optional<std::filesystem::path> resource_path(std::string_view name) {
    return find_resource(resource_folders(), name);
}

}  // namespace corvantis

// Where the window's optional resource files (logo, icon) are found.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace corvantis {

// The folder into which a self-unpacking single-file package puts its resource files, or absent
// when the program runs unpacked (as this build always does).
std::optional<std::filesystem::path> package_resource_dir();

// The folders searched for resource files, first match wins: the package's folder when there is
// one, then the program's folder.
std::vector<std::filesystem::path> resource_folders();

// The file `name` in the first of `folders` that holds it, or absent.
std::optional<std::filesystem::path> find_resource(
    const std::vector<std::filesystem::path>& folders, std::string_view name);

// The file `name` in the package's folder, else in the program's folder, else absent.
std::optional<std::filesystem::path> resource_path(std::string_view name);

}  // namespace corvantis

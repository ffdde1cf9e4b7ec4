// Paths as UTF-8 text and back, the same on every system.
#pragma once

#include <filesystem>
#include <string>

namespace corvantis {

inline std::string utf8_of_path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::filesystem::path path_of_utf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace corvantis

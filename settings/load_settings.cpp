/*
 * Finds the executable's folder and builds Settings from a settings file or the built-in text,
 * passing each through read_settings so that unusable values are treated alike.
 */
#include "settings/load_settings.hpp"

#include <system_error>

#include "settings/default_config.hpp"
#include "settings/load_config.hpp"
#include "settings/read_settings.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvantis {

std::filesystem::path app_dir() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::filesystem::current_path();
        // n equal to the buffer size means the path was cut off, so the buffer doubles, 260 to 520
        // and so on. When it fits, n leaves out the terminator.
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::filesystem::path(buffer).parent_path();
#else
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
    return std::filesystem::current_path();
#endif
}

Settings load_settings() {
    return read_settings(load_config());
}

Settings load_settings_from(const std::filesystem::path& dir) {
    return read_settings(load_config_from(dir));
}

Settings default_settings() {
    return read_settings(default_config());
}

}  // namespace corvantis

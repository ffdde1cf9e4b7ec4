#include "settings/load_config.hpp"

#include <array>
#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

#include "base/error.hpp"
#include "base/open_file.hpp"
#include "base/utf8_path.hpp"
#include "settings/check_figures.hpp"
#include "settings/default_config.hpp"
#include "settings/load_settings.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvantis {

SettingsJson default_config() {
    return SettingsJson::parse(DEFAULT_CONFIG);
}

SettingsJson merge_settings(const SettingsJson& user) {
    SettingsJson merged = default_config();
    for (const auto& [key, value] : user.items()) {
        if (key == "sections") {
            for (const auto& [code, rule] : value.items()) merged["sections"][code] = rule;
        } else {
            merged[key] = value;
        }
    }
    return merged;
}

namespace {

void write_default_file(const std::filesystem::path& file) {
    // Written once, under a name of its own and then renamed into place: a program started at
    // the same moment finds either no file or the whole file, never a half-written one. Any
    // failure (read-only folder, no permission) is ignored.
    std::random_device random;
    std::string suffix = ".";  // appended piece by piece: g++ 12 warns falsely on "." + string
    suffix += std::to_string(random());
    suffix += std::to_string(random());
    suffix += ".tmp";
    std::filesystem::path temp = file;
    temp += suffix;
    bool written = false;
    {
        std::ofstream out(temp, std::ios::binary);
        if (!out) return;
        out << default_config().dump(2, ' ', true);
        out.close();
        written = static_cast<bool>(out);
    }
    std::error_code ec;
#ifdef _WIN32
    // Never over a file another program put there first: Windows refuses to open a file while
    // it is being replaced, so a program reading that one would fail.
    if (written && !MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH))
        ec = std::error_code(static_cast<int>(GetLastError()), std::system_category());
#else
    if (written) std::filesystem::rename(temp, file, ec);
#endif
    if (!written || ec) std::filesystem::remove(temp, ec);
}

// The whole file; fails with the system's reason when it cannot be opened or read.
std::string read_whole(const std::filesystem::path& file) {
    OpenFile in(open_for_reading(file));
#ifdef _WIN32
    // On Windows a file that has just appeared (put there by a program started at the same
    // moment, or held by a virus scanner) can refuse to open for a moment.
    for (int attempt = 0; !in && attempt < 25; ++attempt) {
        Sleep(20);
        in.reset(open_for_reading(file));
    }
#endif
    if (!in) throw Error(utf8_of_path(file) + ": cannot be read: " + system_message(errno));
    std::string text;
    std::array<char, 1 << 16> buffer;
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get()))
        text.append(buffer.data(), got);
    if (std::ferror(in.get()))
        throw Error(utf8_of_path(file) + ": cannot be read: " + system_message(errno));
    return text;
}

// The user's settings document. Nesting is limited while it is parsed, before anything walks
// the document by recursion: the merge's copies would overflow the stack (on Windows, whose
// main thread has 1 MB of it, at a depth of some thousands).
SettingsJson parse_user_settings(const std::string& text, const std::string& shown) {
    const SettingsJson::parser_callback_t limit_depth =
        [&](int depth, nlohmann::json::parse_event_t, SettingsJson&) {
            if (depth >= MAX_SETTINGS_DEPTH)  // the top object is at depth 0
                throw Error(shown + ": values are nested more than " +
                            std::to_string(MAX_SETTINGS_DEPTH) + " levels deep");
            return true;
        };
    try {
        return SettingsJson::parse(text, limit_depth);
    } catch (const nlohmann::json::exception& e) {  // syntax errors and numbers out of range
        std::string message = e.what();
        if (const auto pos = message.find("] "); pos != std::string::npos)
            message.erase(0, pos + 2);
        throw Error(shown + ": not valid JSON: " + message);
    }
}

}  // namespace

SettingsJson read_config_from(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / CONFIG_NAME;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        write_default_file(file);
        return default_config();
    }
    const std::string shown = utf8_of_path(file);
    if (std::filesystem::is_directory(file, ec))
        throw Error(shown + ": is a folder, not a settings file");
    const std::string text = read_whole(file);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        throw Error(shown +
                    ": starts with a byte-order mark; save the settings file as UTF-8 without BOM");
    const SettingsJson user = parse_user_settings(text, shown);
    if (!user.is_object()) throw Error(shown + ": must hold a JSON object { ... } at the top");
    if (const auto it = user.find("sections"); it != user.end() && !it->is_object())
        throw Error(shown + ": 'sections' must be an object of section codes");
    return merge_settings(user);
}

SettingsJson load_config_from(const std::filesystem::path& dir) {
    SettingsJson merged = read_config_from(dir);
    refuse_wrong_figures(merged);
    return merged;
}

SettingsJson load_config() {
    return load_config_from(app_dir());
}

}  // namespace corvantis

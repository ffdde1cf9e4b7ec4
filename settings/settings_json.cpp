/*
 * Reads single values out of the settings JSON and words the error when one has the wrong type.
 * The readers look a key up through member, check its type and raise mismatches through
 * settings_error, which puts the settings file's name in front. read_settings catches those errors
 * and stores their messages, so the wording here is what a later use of the setting reports.
 */
#include "settings/settings_json.hpp"

#include "base/error.hpp"
#include "base/program.hpp"
#include "base/latin1.hpp"

namespace corvantis {

void settings_error(const std::string& what) {
    throw Error(std::string(CONFIG_NAME) + ": " + what);
}

std::string setting_kind(const SettingsJson& value) {
    if (value.is_string()) return "the text \"" + value.get<std::string>() + "\"";
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_null()) return "null";
    if (value.is_array()) return "a list";
    if (value.is_object()) return "an object";
    return value.dump();
}

// The pointer leads into `object`, so it is good only while that document lives unchanged. A value
// that is not an object looks the same as a missing key.
const SettingsJson* member(const SettingsJson& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

double setting_number(const SettingsJson* value, const std::string& what) {
    if (!value) settings_error(what + " is missing");
    if (!value->is_number())
        settings_error(what + " must be a number, not " + setting_kind(*value));
    return value->get<double>();
}

double setting_number(const SettingsJson& settings, std::string_view key) {
    return setting_number(member(settings, key), "setting '" + std::string(key) + "'");
}

std::string setting_text(const SettingsJson& settings, std::string_view key) {
    const SettingsJson* value = member(settings, key);
    // Missing and null both become empty text, which iso in turn reads as no date.
    if (!value || value->is_null()) return {};
    if (!value->is_string())
        settings_error("setting '" + std::string(key) + "' must be a text, not " +
                       setting_kind(*value));
    return value->get<std::string>();
}

std::vector<std::string> setting_text_list(const SettingsJson& settings, std::string_view key) {
    const SettingsJson* value = member(settings, key);
    std::vector<std::string> out;
    // A missing key gives an empty list, but an explicit null fails the array check below.
    if (!value) return out;
    if (!value->is_array())
        settings_error("setting '" + std::string(key) + "' must be a list of texts, not " +
                       setting_kind(*value));
    for (const auto& entry : *value) {
        if (!entry.is_string())
            settings_error("setting '" + std::string(key) + "' must hold only texts, not " +
                           setting_kind(entry));
        out.push_back(entry.get<std::string>());
    }
    return out;
}

std::string setting_as_written(const SettingsJson& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

OptDate iso(std::string_view text, const std::string& what) {
    const std::string_view s = trim_utf8(text);
    if (s.empty()) return std::nullopt;
    // Never returns, since settings_error throws; the OptDate return type only lets callers write
    // `return fail()`.
    auto fail = [&]() -> OptDate {
        settings_error(what + " '" + std::string(text) + "' is not a date of the form YYYY-MM-DD");
    };
    auto digits = [](std::string_view part) {
        if (part.empty()) return false;
        for (char c : part)
            if (c < '0' || c > '9') return false;
        return true;
    };
    const auto dash1 = s.find('-');
    // A missing first dash carries over as npos, so one test covers both dashes.
    const auto dash2 = dash1 == std::string_view::npos ? dash1 : s.find('-', dash1 + 1);
    if (dash2 == std::string_view::npos) return fail();
    const auto y = s.substr(0, dash1), m = s.substr(dash1 + 1, dash2 - dash1 - 1),
               d = s.substr(dash2 + 1);
    // "2026-4-1" splits into 2026, 4 and 1 and passes. A third dash would fall into d and fail.
    // With four digits at most, std::stoi below cannot throw.
    if (y.size() != 4 || m.size() > 2 || d.size() > 2 || !digits(y) || !digits(m) || !digits(d))
        return fail();
    const Date date{std::chrono::year{std::stoi(std::string(y))},
                    std::chrono::month{static_cast<unsigned>(std::stoi(std::string(m)))},
                    std::chrono::day{static_cast<unsigned>(std::stoi(std::string(d)))}};
    // Catches what digits alone let through, such as 2026-02-30, and year 0000, which chrono
    // itself accepts.
    if (!date.ok() || static_cast<int>(date.year()) < 1) return fail();
    return date;
}

}  // namespace corvantis

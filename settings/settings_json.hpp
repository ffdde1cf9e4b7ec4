// The settings file's JSON document, and reading single values out of it. Only the settings
// library reads it; the forecast takes the Settings that read_settings makes of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/date.hpp"

namespace corvantis {

// Keys keep the order in which they were written; numbers keep whether they had a decimal point.
using SettingsJson = nlohmann::ordered_json;

// An error about a settings value; the message names the settings file first.
[[noreturn]] void settings_error(const std::string& what);

// `value` as a number; fails naming `what` when it is absent or not a number.
double setting_number(const SettingsJson* value, const std::string& what);
// A top-level number setting.
double setting_number(const SettingsJson& settings, std::string_view key);
// A top-level text setting ("" when absent).
std::string setting_text(const SettingsJson& settings, std::string_view key);
// A top-level list of texts; fails naming the key when it is not a list of texts.
std::vector<std::string> setting_text_list(const SettingsJson& settings, std::string_view key);
// The member `key` of an object, or nullptr.
const SettingsJson* member(const SettingsJson& object, std::string_view key);
// What a settings value is, for messages: 'the text "x"', 'a list', '5', ...
std::string setting_kind(const SettingsJson& value);
// How a setting looked in the file, for messages: 2.0 stays "2.0", 10 stays "10", texts as they
// are.
std::string setting_as_written(const SettingsJson& value);

// A settings date: trimmed; empty gives no date; otherwise YYYY-MM-DD (month and day of one or
// two digits) giving that date. Anything else fails, naming `what`.
OptDate iso(std::string_view text, const std::string& what);

}  // namespace corvantis

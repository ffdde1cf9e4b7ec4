// What is wrong with a settings form before it may be saved: each problem names its field the
// way the user sees it, and says where it is so that the window can mark the field.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_form.hpp"

namespace corvantis {

struct FormProblem {
    // The settings key ("interest_short_payment_pm", "sections", "certificates", ...).
    std::string key;
    // For the two tables: the row (0 for the first) and the field ("code", "rate", "from", ...).
    std::optional<std::size_t> row;
    std::string field;
    // The whole message, naming the field: "Interest on short payment (% per month): "1,5" is
    // not a number".
    std::string message;
};

// How the window labels each top-level setting of the form, by key (also used in messages).
std::string setting_label(const std::string& key);

// Every problem of `form`, in the order of the form's fields; none when it may be saved.
std::vector<FormProblem> form_problems(const SettingsForm& form);

// The number that `text` holds as a settings file writes numbers (JSON: 2, 2.0, 0.5, 1e3), or
// none. White space around it is ignored.
std::optional<double> form_number(const std::string& text);

}  // namespace corvantis

// Writing the settings file from the window's form: safely, in the file's documented key order,
// keeping whatever the form does not know.
#pragma once

#include <filesystem>

#include "settings/settings_form.hpp"

namespace corvantis {

// Writes `form` as the settings file `file`. The text is the file as it stood (the built-in
// settings when there is none) with the form's values put in: known keys in the documented
// order, keys and entry fields the program does not know kept after them, sections the form
// removed written as empty entries so that the built-in ones stay removed. The text goes to a
// temporary file beside `file`, which is read back and must give the same document and the same
// form before it is renamed onto `file`; otherwise the old file stays and an Error says why.
// A form with problems (form_problems) is refused with an Error naming the first.
void save_settings_form(const std::filesystem::path& file, const SettingsForm& form);

}  // namespace corvantis

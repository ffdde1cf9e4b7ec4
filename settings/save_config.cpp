#include "settings/save_config.hpp"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "base/error.hpp"
#include "base/utf8_path.hpp"
#include "settings/form_problems.hpp"
#include "settings/load_config.hpp"
#include "settings/settings_form_json.hpp"

namespace corvantis {

namespace {

// A name beside `file` that no other file has: the file's name and a random number.
std::filesystem::path temp_beside(const std::filesystem::path& file) {
    std::random_device random;
    std::error_code ec;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix = ".";  // appended piece by piece: g++ 12 warns falsely on "." + string
        suffix += std::to_string(random() % 1000000);
        suffix += ".tmp";
        std::filesystem::path temp = file;
        temp += suffix;
        if (!std::filesystem::exists(temp, ec)) return temp;
    }
    throw Error(utf8_of_path(file) + ": no free temporary file name in its folder");
}

std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw Error(utf8_of_path(file) + ": the settings just written cannot be read back");
    return std::move(text).str();
}

// Removes the temporary file when the save ends without renaming it.
struct RemoveUnlessRenamed {
    std::filesystem::path temp;
    bool renamed = false;
    ~RemoveUnlessRenamed() {
        std::error_code ignored;
        if (!renamed) std::filesystem::remove(temp, ignored);
    }
};

}  // namespace

void save_settings_form(const std::filesystem::path& file, const SettingsForm& form) {
    const std::string shown = utf8_of_path(file);
    if (const std::vector<FormProblem> problems = form_problems(form); !problems.empty())
        throw Error(shown + ": not saved: " + problems.front().message);
    const SettingsJson base = merged_settings_of(file);
    const SettingsJson document = json_of_form(form, base);
    const std::string text = document.dump(2, ' ', true);

    RemoveUnlessRenamed temp{temp_beside(file)};
    {
        std::ofstream out(temp.temp, std::ios::binary);
        if (!out) throw Error(shown + ": the folder cannot be written to, the settings are not saved");
        out << text;
        out.close();
        if (!out) throw Error(shown + ": the settings could not be written in full, not saved");
    }
    // What was written must read back as the document meant and as the form saved; the old file
    // stays otherwise.
    const std::string back = read_text(temp.temp);
    const SettingsJson reread = SettingsJson::parse(back, nullptr, false);
    if (back != text || reread.is_discarded() || reread != document ||
        form_of_json(merge_settings(reread)) != written_form(form))
        throw Error(shown + ": the settings written do not read back as saved; the old file is kept");
    std::error_code ec;
    std::filesystem::rename(temp.temp, file, ec);
    if (ec)
        throw Error(shown + ": the settings could not replace the old file (" + ec.message() +
                    "); the old file is kept");
    temp.renamed = true;
}

}  // namespace corvantis

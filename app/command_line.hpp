// What the command line asks for.
#pragma once

#include <string>
#include <vector>

namespace corvantis {

struct CommandLine {
    enum class Mode { Window, Batch, Help, Version, BadOption, BadUsage };
    Mode mode = Mode::Window;
    std::vector<std::string> paths;  // statement paths, in the order given (Batch)
    std::string bad_option;          // the unknown option (BadOption)
    std::string usage_problem;       // what is wrong with the options given (BadUsage)
    bool keep_going = false;         // --keep-going
    bool json = false;               // --json
    std::string portfolio;           // --portfolio FILE, empty when not asked for
    bool tax_year = false;           // --tax-year
};

// Reads the arguments after the program name. "--" ends the options: everything after it is a
// path, even when it starts with "-". --portfolio takes the next argument (or "=FILE") as its
// file. The batch options without a statement, a portfolio not named .xlsx or given twice, are
// BadUsage.
CommandLine read_command_line(const std::vector<std::string>& args);

// The text of --help; `settings_path` is where the settings file lives.
std::string usage_text(const std::string& settings_path);
// The text of --version.
std::string version_text();

}  // namespace corvantis

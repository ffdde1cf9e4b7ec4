// What the command line asks for.
#pragma once

#include <string>
#include <vector>

#include "batch/run_options.hpp"

namespace corvantis {

// The mode, the statement paths and the run's options (--keep-going, --json, --portfolio FILE,
// --tax-year), which go to the run as they are.
struct CommandLine : RunOptions {
    enum class Mode { Window, Batch, Help, Version, BadOption, BadUsage };
    Mode mode = Mode::Window;
    std::vector<std::string> paths;  // statement paths, in the order given (Batch)
    std::string bad_option;          // the unknown option (BadOption)
    std::string usage_problem;       // what is wrong with the options given (BadUsage)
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

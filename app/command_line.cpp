#include "app/command_line.hpp"

#include "base/program.hpp"

namespace corvantis {

CommandLine read_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    bool options_done = false;
    for (const std::string& arg : args) {
        if (!options_done && arg == "--") {
            options_done = true;
        } else if (!options_done && (arg == "--help" || arg == "-h")) {
            if (line.mode != CommandLine::Mode::BadOption) line.mode = CommandLine::Mode::Help;
        } else if (!options_done && arg == "--version") {
            if (line.mode != CommandLine::Mode::BadOption && line.mode != CommandLine::Mode::Help)
                line.mode = CommandLine::Mode::Version;
        } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
            if (line.mode != CommandLine::Mode::BadOption) {
                line.mode = CommandLine::Mode::BadOption;
                line.bad_option = arg;
            }
        } else {
            line.paths.push_back(arg);
        }
    }
    if (line.mode == CommandLine::Mode::Window && (!line.paths.empty() || options_done))
        line.mode = CommandLine::Mode::Batch;
    return line;
}

std::string usage_text(const std::string& settings_path) {
    return "Usage: corvantis [options] [--] STATEMENT...\n"
           "\n"
           "Forecasts the defaults that processing of a quarterly TDS statement (Form 140 or\n"
           "Form 144, eTDS text file) is likely to raise: short deduction, short payment,\n"
           "interest on late deduction and late payment, the late filing fee and PAN errors.\n"
           "For each statement an Excel report is written beside it and a summary is printed.\n"
           "Without arguments the program opens its window.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this text and exit\n"
           "  --version      show the version and exit\n"
           "  --             treat every later argument as a statement path\n"
           "\n"
           "Settings file (created with the built-in defaults on first run):\n"
           "  " +
           settings_path +
           "\n"
           "\n"
           "Exit status:\n"
           "  0  every statement was forecast\n"
           "  1  a statement or the settings file could not be processed (later files are not "
           "run)\n"
           "  2  unknown option\n";
}

std::string version_text() {
    return std::string(APP_NAME) + " " + std::string(APP_VERSION) + " (" + std::string(APP_DATE) +
           ")\n";
}

}  // namespace corvantis

// Entry point: statement paths run in batch mode; without arguments the window opens.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/batch.hpp"
#include "app/command_line.hpp"
#include "app/utf8_path.hpp"
#include "settings/default_config.hpp"
#include "settings/load_config.hpp"

#ifdef CORVANTIS_WITH_GUI
#include "gui/main_gui.hpp"
#endif

namespace {

void print(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

std::string settings_location() {
    try {
        return corvantis::utf8_of_path(corvantis::app_dir() / corvantis::CONFIG_NAME);
    } catch (const std::exception&) {
        return std::string(corvantis::CONFIG_NAME) + " beside the program";
    }
}

}  // namespace

int main(int argc, char** argv) {
    using corvantis::CommandLine;
    const CommandLine line =
        corvantis::read_command_line(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.mode) {
        case CommandLine::Mode::Help:
            print(stdout, corvantis::usage_text(settings_location()));
            return 0;
        case CommandLine::Mode::Version:
            print(stdout, corvantis::version_text());
            return 0;
        case CommandLine::Mode::BadOption:
            print(stderr,
                  "corvantis: unknown option '" + line.bad_option +
                      "' (use -- before a statement path that starts with '-'; see --help)\n");
            return 2;
        case CommandLine::Mode::Window:
#ifdef CORVANTIS_WITH_GUI
            return corvantis::main_gui(argc, argv);
#else
            print(stdout, corvantis::usage_text(settings_location()));
            return 0;
#endif
        case CommandLine::Mode::Batch:
            break;
    }
    try {
        corvantis::run_batch(line.paths);
    } catch (const std::exception& e) {
        std::string message = e.what();
        if (message.rfind("corvantis: ", 0) != 0) message = "corvantis: " + message;
        print(stderr, message + "\n");
        return 1;
    }
    return 0;
}

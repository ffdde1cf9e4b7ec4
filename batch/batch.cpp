#include "batch/batch.hpp"

#include <cstdio>
#include <exception>

#include "base/console_output.hpp"
#include "base/error.hpp"
#include "base/utf8_path.hpp"
#include "run/run.hpp"
#include "settings/load_settings.hpp"

namespace corvantis {

namespace {

const std::string SEPARATOR(70, '-');

}  // namespace

std::string statement_error(const std::string& path, const std::string& message) {
    return "corvantis: " + path + ": " + message;
}

void run_batch(const std::vector<std::string>& paths) {
    const Settings settings = load_settings();
    const bool print = has_stdout();
    for (const std::string& path : paths) {
        RunOutput output;
        try {
            output = run(path_of_utf8(path), settings);
        } catch (const std::exception& e) {
            throw Error(statement_error(path, e.what()));
        }
        // A windowed build may have no standard output at all; then nothing is printed.
        if (print) print_text(stdout, output.summary + " \n" + SEPARATOR + "\n");
    }
}

}  // namespace corvantis

/*
 * Runs statements one after another under settings loaded once, printing each summary before the
 * next statement begins. The first statement that fails ends the batch: its exception leaves as an
 * Error that carries the path, and later paths are not run. A missing standard output drops only
 * the printing, not the runs.
 */
#include "app/batch.hpp"

#include <cstdio>
#include <exception>

#include "app/error.hpp"
#include "app/utf8_path.hpp"
#include "app/run.hpp"
#include "settings/load_config.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#endif

namespace corvantis {

namespace {

// A windowed build may have no standard output at all; then nothing is printed.
bool has_stdout() {
#ifdef _WIN32
    // The first test keeps a negative descriptor, which a stream without a file has, out of
    // _get_osfhandle.
    return _fileno(stdout) >= 0 && _get_osfhandle(_fileno(stdout)) >= 0;
#else
    return fcntl(1, F_GETFD) != -1;
#endif
}

const std::string SEPARATOR(70, '-');

}  // namespace

std::string statement_error(const std::string& path, const std::string& message) {
    return "corvantis: " + path + ": " + message;
}

void run_batch(const std::vector<std::string>& paths) {
    const Settings settings = load_config();
    const bool print = has_stdout();
    for (const std::string& path : paths) {
        RunOutput output;
        try {
            output = run(path_of_utf8(path), settings);
        } catch (const std::exception& e) {
            throw Error(statement_error(path, e.what()));
        }
        if (print) {
            std::string text = output.summary + " \n" + SEPARATOR + "\n";
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
        }
    }
}

}  // namespace corvantis

// Entry point: statement paths run in batch mode; without arguments the window opens.
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.hpp"
#include "app/console_observer.hpp"
#include "app/wildcards.hpp"
#include "base/console_output.hpp"
#include "base/utf8_path.hpp"
#include "base/program.hpp"
#include "base/reuse_freed_memory.hpp"
#include "settings/load_settings.hpp"

#ifdef CORVANTIS_WITH_GUI
#include "gui/main_gui.hpp"
#endif

#ifdef _WIN32
#include <windows.h>
// After windows.h: it needs the types windows.h declares.
#include <shellapi.h>
#endif

namespace {

using corvantis::print_text;

// The arguments after the program name, as UTF-8 text. Windows hands the C runtime's argv over
// in the ANSI code page, which cannot hold every name (a rupee sign, Devanagari); the command
// line itself is UTF-16, so it is read from there.
std::vector<std::string> arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc, (void)argv;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {};
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(corvantis::utf8_of_path(wide[i]));
    LocalFree(wide);
    return args;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

#if defined(_WIN32) && defined(CORVANTIS_WITH_GUI)
// Whether the standard handle `which` leads somewhere: a console, a file or a pipe.
bool handle_in_use(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The program with the window is a windowed program, which Windows starts without a console.
// Started from a console (cmd.exe, PowerShell) for a batch run, it prints into that console:
// standard output and the error output that are not redirected to a file or a pipe become the
// console of the process that started it (print_text writes to them). Double-clicked, there is
// no such console, and nothing changes.
void use_parent_console() {
    const bool out = handle_in_use(STD_OUTPUT_HANDLE);
    const bool err = handle_in_use(STD_ERROR_HANDLE);
    if (out && err) return;
    // Refused when the process has a console already (Wine hands one to windowed programs).
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return;
    if (!out) SetStdHandle(STD_OUTPUT_HANDLE, console);
    if (!err) SetStdHandle(STD_ERROR_HANDLE, console);
}
#endif

std::string settings_location() {
    try {
        return corvantis::utf8_of_path(corvantis::app_dir() / corvantis::CONFIG_NAME);
    } catch (const std::exception&) {
        return std::string(corvantis::CONFIG_NAME) + " beside the program";
    }
}

// Runs the statements of the command line, printing as they end. Returns the exit status: 0 when
// every statement was forecast (and the portfolio written), 1 otherwise.
int run_batch(corvantis::CommandLine line) {
#ifdef _WIN32
    const std::vector<corvantis::BatchItem> items = corvantis::expand_wildcards(line.paths);
#else
    std::vector<corvantis::BatchItem> items;
    items.reserve(line.paths.size());
    for (std::string& path : line.paths) items.push_back({std::move(path), {}});
#endif
    std::vector<std::string>().swap(line.paths);  // the items hold them now
    corvantis::return_freed_memory();             // and the paths copied from the arguments
    // Each outcome is printed as it comes: the run keeps only its counts (and, for a portfolio,
    // the outcomes it lists).
    corvantis::RunOptions options = line;
    options.keep_outcomes = false;
    corvantis::ConsoleObserver console(items, line.json);
    try {
        const corvantis::RunEnd end = corvantis::run_statements(
            items, options, console, [] { return corvantis::load_settings(); });
        return end.all_done() ? 0 : 1;
    } catch (const std::exception& e) {
        // The settings file: nothing more can be done.
        print_text(stderr, corvantis::program_error(e.what()) + "\n");
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    corvantis::reuse_freed_memory();
    using corvantis::CommandLine;
    CommandLine line = corvantis::read_command_line(arguments(argc, argv));
#if defined(_WIN32) && defined(CORVANTIS_WITH_GUI)
    if (line.mode != CommandLine::Mode::Window) use_parent_console();
#endif
    switch (line.mode) {
        case CommandLine::Mode::Help:
            print_text(stdout, corvantis::usage_text(settings_location()));
            return 0;
        case CommandLine::Mode::Version:
            print_text(stdout, corvantis::version_text());
            return 0;
        case CommandLine::Mode::BadOption:
            print_text(stderr,
                       "corvantis: unknown option '" + line.bad_option +
                           "' (use -- before a statement path that starts with '-'; see --help)\n");
            return 2;
        case CommandLine::Mode::BadUsage:
            print_text(stderr, "corvantis: " + line.usage_problem + " (see --help)\n");
            return 2;
        case CommandLine::Mode::Window:
#ifdef CORVANTIS_WITH_GUI
            return corvantis::main_gui(argc, argv);
#else
            print_text(stdout, corvantis::usage_text(settings_location()));
            return 0;
#endif
        case CommandLine::Mode::Batch:
            break;
    }
    return run_batch(std::move(line));
}

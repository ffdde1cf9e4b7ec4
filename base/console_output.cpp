#include "base/console_output.hpp"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace corvantis {

#ifdef _WIN32

namespace {

// The system's handle behind `stream`: the C runtime's, or for standard output and the error
// output that the runtime has none for, the process's standard handle (a windowed program that
// has found the console it was started from sets that one); nullptr when there is none.
HANDLE handle_of(std::FILE* stream) {
    const int fd = _fileno(stream);
    if (fd >= 0 && _get_osfhandle(fd) >= 0) return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    HANDLE handle = nullptr;
    if (stream == stdout) handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (stream == stderr) handle = GetStdHandle(STD_ERROR_HANDLE);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// The console behind `stream`, or nullptr when the stream goes to a file, a pipe or nowhere.
HANDLE console_of(std::FILE* stream) {
    const HANDLE handle = handle_of(stream);
    DWORD mode = 0;
    if (handle == nullptr || !GetConsoleMode(handle, &mode)) return nullptr;
    return handle;
}

std::wstring utf16(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
    return wide;
}

}  // namespace

bool has_stdout() {
    return handle_of(stdout) != nullptr;
}

bool is_terminal(std::FILE* stream) {
    return console_of(stream) != nullptr;
}

void print_text(std::FILE* stream, const std::string& text) {
    std::fflush(stream);
    if (HANDLE console = console_of(stream)) {
        const std::wstring wide = utf16(text);
        DWORD written = 0;
        if (WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
            return;
    }
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

#else

bool has_stdout() {
    return fcntl(1, F_GETFD) != -1;
}

bool is_terminal(std::FILE* stream) {
    return isatty(fileno(stream)) == 1;
}

void print_text(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

#endif

}  // namespace corvantis

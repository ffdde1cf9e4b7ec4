/*
 * Reserves a temporary name by creating an empty file beside the target, lets the caller fill it
 * through path(), and then either renames it onto the target or deletes it. Errors name the
 * target, since that is the file the user asked for.
 */
#include "report/save_file.hpp"

#include "base/utf8_path.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>

#include "base/error.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace corvantis {

namespace {

[[noreturn]] void fail(std::string_view what, const std::filesystem::path& path,
                       const std::string& why) {
    throw Error("Could not write the " + std::string(what) + " " + c_path(path) + ": " + why);
}

// Creates `path` as a new empty file; false with errno set when it cannot, EEXIST when the
// name is taken (so another writer's file is never touched).
bool create_new(const std::filesystem::path& path) {
#ifdef _WIN32
    // The exclusive flag makes the test for an existing file and its creation one step. The handle
    // is closed at once, and the empty file left behind holds the name.
    const int fd =
        _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return false;
    _close(fd);
#else
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    if (fd < 0) return false;
    close(fd);
#endif
    return true;
}

}  // namespace

std::string c_path(const std::filesystem::path& path) {
    return utf8_of_path(path);
}

TempFileBeside::TempFileBeside(const std::filesystem::path& target, std::string_view what)
    : target_(target), what_(what) {
    // A bare file name has no parent path, so the current folder is used.
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    const auto seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    // Only a taken name leads to another try. The number wraps at a million: after 999999 comes 0.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".";  // built piece by piece: g++ 12 warns falsely on "." + string
        name += c_path(target.filename());
        name += '.';
        name += std::to_string((seed + attempt) % 1000000);
        name += ".tmp";
        temp_ = dir / name;
        // Cleared so that the test below cannot read an older error.
        errno = 0;
        if (create_new(temp_)) return;
        if (errno != EEXIST) fail(what_, target_, std::strerror(errno));
    }
    fail(what_, target_, "no free temporary file name in its folder");
}

TempFileBeside::~TempFileBeside() {
    if (committed_) return;
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
}

void TempFileBeside::commit() {
    std::error_code ec;
    std::filesystem::rename(temp_, target_, ec);
    // On failure committed_ stays false, so the destructor still removes the temporary file.
    if (ec) fail(what_, target_, ec.message());
    committed_ = true;
}

}  // namespace corvantis

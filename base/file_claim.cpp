#include "base/file_claim.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvantis {

namespace {

// No open claim file: a failed open, or a claim moved away.
constexpr std::intptr_t NO_HANDLE = -1;

// What asking for a claim file's lock came to.
enum class Lock { Taken, Held, Unsupported };

#ifdef _WIN32

HANDLE handle_of(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

// Opens the claim file, as a new file or the one there; every access shared, so that a holder
// and those asking after it can all open it.
std::intptr_t open_claim(const std::filesystem::path& path, bool as_new) {
    const HANDLE h =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    as_new ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? NO_HANDLE : reinterpret_cast<std::intptr_t>(h);
}

// The system's last error.
std::error_code last_error() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

// Whether the last open failed because the name is taken (by a file, or by one being deleted).
// A file whose holder has removed it while another process still has it open stays "delete
// pending" until that handle closes: opening it, and asking for its attributes, are refused
// then (access denied), where a name that is free gives "not found".
bool name_taken(const std::filesystem::path& path) {
    const DWORD e = GetLastError();
    if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) return true;
    if (e != ERROR_ACCESS_DENIED) return false;
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ||
           GetLastError() == ERROR_ACCESS_DENIED;
}

bool vanished() {
    const DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

// Locks the first byte of the open claim file, unless another handle has.
Lock lock(std::intptr_t h) {
    OVERLAPPED at{};
    if (LockFileEx(handle_of(h), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return Lock::Taken;
    const DWORD e = GetLastError();
    return e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING ? Lock::Held : Lock::Unsupported;
}

// Whether `path` still names the open file `h`: its holder may have removed it in the moment
// between opening and locking it.
bool still_named(std::intptr_t h, const std::filesystem::path& path) {
    const HANDLE again = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (again == INVALID_HANDLE_VALUE) return false;  // removed, or being removed
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const bool same = GetFileInformationByHandle(handle_of(h), &a) &&
                      GetFileInformationByHandle(again, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(again);
    return same;
}

void close_claim(std::intptr_t h) {
    CloseHandle(handle_of(h));
}

// Removes the claim file through its own handle, then closes it (and so drops the lock).
void remove_and_close(std::intptr_t h, const std::filesystem::path&) {
    FILE_DISPOSITION_INFO remove{TRUE};
    SetFileInformationByHandle(handle_of(h), FileDispositionInfo, &remove, sizeof remove);
    close_claim(h);
}

#else

std::intptr_t open_claim(const std::filesystem::path& path, bool as_new) {
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (as_new ? O_CREAT | O_EXCL : 0);
    return open(path.c_str(), flags, 0666);
}

std::error_code last_error() {
    return {errno, std::generic_category()};
}

bool name_taken(const std::filesystem::path&) {
    return errno == EEXIST;
}

bool vanished() {
    return errno == ENOENT;
}

// Locks the whole open claim file, unless another open file (of any process) has. The lock
// belongs to this open file, not to the process: two claims in one process exclude each other,
// and closing another file of the same name elsewhere in the process keeps it.
Lock lock(std::intptr_t fd) {
#ifdef F_OFD_SETLK
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(static_cast<int>(fd), F_OFD_SETLK, &whole) == 0) return Lock::Taken;
#else
    if (flock(static_cast<int>(fd), LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
#endif
    return errno == EAGAIN || errno == EACCES || errno == EWOULDBLOCK ? Lock::Held
                                                                      : Lock::Unsupported;
}

bool still_named(std::intptr_t fd, const std::filesystem::path& path) {
    struct stat a = {};
    struct stat b = {};
    return fstat(static_cast<int>(fd), &a) == 0 && stat(path.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void close_claim(std::intptr_t fd) {
    close(static_cast<int>(fd));
}

// Removes the claim file by its name (which nobody else may change while the claim is held),
// then closes it and so drops the lock.
void remove_and_close(std::intptr_t fd, const std::filesystem::path& path) {
    unlink(path.c_str());
    close_claim(fd);
}

#endif

}  // namespace

std::optional<FileClaim> FileClaim::take(const std::filesystem::path& path,
                                         std::error_code& error) {
    error.clear();
    // A few tries: the claim file may be removed by its holder, or taken over, as it is opened.
    for (int attempt = 0; attempt < 8; ++attempt) {
        bool created = true;
        std::intptr_t h = open_claim(path, true);
        if (h == NO_HANDLE) {
            if (!name_taken(path)) {
                error = last_error();
                return std::nullopt;
            }
            created = false;
            h = open_claim(path, false);
            if (h == NO_HANDLE) {
                if (vanished()) continue;  // released meanwhile
                return std::nullopt;       // not ours to open
            }
        }
        switch (lock(h)) {
            case Lock::Taken:
                if (still_named(h, path)) return FileClaim(path, h);
                close_claim(h);  // released by its holder meanwhile: ask again
                continue;
            case Lock::Held:
                close_claim(h);
                return std::nullopt;
            case Lock::Unsupported:  // a file system without locks: a claim file made is ours
                if (created) return FileClaim(path, h);
                close_claim(h);
                return std::nullopt;
        }
    }
    return std::nullopt;
}

FileClaim::FileClaim(FileClaim&& other) noexcept
    : path_(std::move(other.path_)), handle_(other.handle_) {
    other.handle_ = NO_HANDLE;
}

FileClaim::~FileClaim() {
    if (handle_ != NO_HANDLE) remove_and_close(handle_, path_);
}

}  // namespace corvantis

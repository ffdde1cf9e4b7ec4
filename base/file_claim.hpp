// A claim on a name in a folder that several processes may want at once, held by a small file
// kept open and locked by its holder. The system drops the lock when the holder ends, however it
// ends (killed too), so a claim file nobody holds locked was left by a holder that is gone, and
// may be taken over. Between processes, and between two claims in one process, at most one
// holds a name at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace corvantis {

class FileClaim {
  public:
    // Claims `path`: creates it, or takes it over when its holder is gone. None when a living
    // holder has it (or when a file there cannot be opened, such as another user's); `error` is
    // set when the claim file cannot be made at all (the folder is missing or read-only).
    static std::optional<FileClaim> take(const std::filesystem::path& path, std::error_code& error);

    FileClaim(FileClaim&& other) noexcept;
    FileClaim& operator=(FileClaim&&) = delete;
    FileClaim(const FileClaim&) = delete;
    FileClaim& operator=(const FileClaim&) = delete;
    // Releases the claim: the claim file is removed, then the lock dropped.
    ~FileClaim();

  private:
    FileClaim(std::filesystem::path path, std::intptr_t handle)
        : path_(std::move(path)), handle_(handle) {}

    std::filesystem::path path_;
    // The open claim file (a file descriptor, or a Windows HANDLE); -1 once moved away.
    std::intptr_t handle_;
};

}  // namespace corvantis

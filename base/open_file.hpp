// Opening a file for reading by its path, names outside the ANSI code page included on Windows.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace corvantis {

// The file open for binary reading, or null with errno set.
std::FILE* open_for_reading(const std::filesystem::path& path);

// A file open for reading, closed when it goes.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The system's reason for an errno value, as a sentence fragment.
std::string system_message(int err);

}  // namespace corvantis

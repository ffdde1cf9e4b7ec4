/*
 * Opens files through the path's native characters, wide on Windows, and turns errno values into
 * text.
 */
#include "base/open_file.hpp"

#include <cstring>

namespace corvantis {

std::FILE* open_for_reading(const std::filesystem::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

std::string system_message(int err) {
    return std::strerror(err);
}

}  // namespace corvantis

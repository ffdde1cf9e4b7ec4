// Handing files and folders to the desktop shell.
#pragma once

#include <filesystem>

namespace corvantis {

// Opens a file or folder with the desktop's default handler, without a shell in between:
// the system's "open" request on Windows, "open" on macOS, "xdg-open" elsewhere.
void open_path(const std::filesystem::path& path);

// Windows only: the file manager showing `file` selected in its folder.
void show_in_explorer(const std::filesystem::path& file);

}  // namespace corvantis

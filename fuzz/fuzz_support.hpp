// Helpers of the fuzz targets: a scratch folder, whole-file reads and the saved workbook's check.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvantis::fuzz {

// A private folder under the system's temporary folder, removed with the object.
struct ScratchDir {
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::filesystem::path path;
};

std::string read_whole(const std::filesystem::path& path);
void write_whole(const std::filesystem::path& path, std::string_view bytes);

// Ends the process with a message on the error output (libFuzzer reports it as a crash).
[[noreturn]] void finding(const std::string& what);

// Checks that `xlsx` is a whole zip archive whose every part inflates to its recorded size and
// CRC, whose XML parts parse, and which holds the workbook and its eight sheets. Returns "" when
// it is sound, otherwise what is wrong.
std::string workbook_fault(const std::filesystem::path& xlsx);

}  // namespace corvantis::fuzz

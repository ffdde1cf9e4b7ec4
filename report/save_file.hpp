// Saving a file without ever leaving it half written: the content goes to a temporary file in
// the same folder, which is renamed onto the target only when complete.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvantis {

// A new, empty temporary file beside `target`, removed again when the object goes unless it
// was committed. Creating it fails with corvantis::Error (system message and path) when the
// folder cannot be written; `what` names the file in messages ("report", "portfolio").
class TempFileBeside {
  public:
    explicit TempFileBeside(const std::filesystem::path& target, std::string_view what = "report");
    ~TempFileBeside();
    TempFileBeside(const TempFileBeside&) = delete;
    TempFileBeside& operator=(const TempFileBeside&) = delete;

    const std::filesystem::path& path() const { return temp_; }
    // Renames the temporary file onto the target, replacing any file there.
    void commit();

  private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::string what_;
    bool committed_ = false;
};

// A path as the C library's file functions take it (UTF-8).
std::string c_path(const std::filesystem::path& path);

}  // namespace corvantis

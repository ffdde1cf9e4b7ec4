// Saving a file without ever leaving it half written: the content goes to a temporary file in
// the same folder, which is renamed onto the target only when complete.
//
// The temporary files are the program's own by their names, ".{target}.{n}.corvantis-tmp", each
// claimed by a claim file ".{target}.{n}.corvantis-lock" that its writer holds (base/file_claim)
// until the file has taken the target's name or been removed. Several writers of one target, in
// one run or in several at once, take different numbers. A writer that was killed leaves both
// files unheld: the next writer of that target removes them, and never a file a living writer
// holds.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_claim.hpp"

namespace corvantis {

// A temporary file beside `target`, not yet made (the workbook library creates it), removed
// again when the object goes unless it was committed. Taking its name removes the files that
// writers of `target` since gone left. It fails with corvantis::Error (system message and path)
// when the folder cannot be written; `what` names the file in messages ("report", "portfolio").
class TempFileBeside {
  public:
    explicit TempFileBeside(const std::filesystem::path& target, std::string_view what = "report");
    TempFileBeside(TempFileBeside&& other) noexcept;
    TempFileBeside& operator=(TempFileBeside&&) = delete;
    TempFileBeside(const TempFileBeside&) = delete;
    TempFileBeside& operator=(const TempFileBeside&) = delete;
    ~TempFileBeside();

    const std::filesystem::path& path() const { return temp_; }
    const std::filesystem::path& target() const { return target_; }
    // Renames the temporary file onto the target in one step, replacing any file there.
    void commit();

  private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::string what_;
    std::optional<FileClaim> claim_;  // none once moved or committed
};

// A path as the C library's file functions take it (UTF-8).
std::string c_path(const std::filesystem::path& path);

}  // namespace corvantis

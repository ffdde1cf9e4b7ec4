// A workbook being written to a file: opened on a temporary file beside its target, and saved
// onto the target only when it is complete, so that no failure leaves a half-written workbook
// or a temporary file behind.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <xlsxwriter.h>

#include "report/save_file.hpp"

namespace corvantis {

class WorkbookFile {
  public:
    // `what` names the workbook in error messages: "report", "portfolio".
    WorkbookFile(const std::filesystem::path& target, std::string what,
                 bool constant_memory = false);
    ~WorkbookFile();
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    lxw_workbook* workbook() const { return workbook_; }
    const std::filesystem::path& temp_path() const;
    // Writes the workbook out and closes it; fails naming the target when the library fails.
    void close();
    // Renames the closed workbook onto the target.
    void commit();
    // The closed workbook's temporary file, complete, for the caller to commit or drop.
    TempFileBeside take_file();
    // close() and commit().
    void save();

  private:
    struct State;
    std::unique_ptr<State> state_;
    lxw_workbook* workbook_ = nullptr;
};

}  // namespace corvantis

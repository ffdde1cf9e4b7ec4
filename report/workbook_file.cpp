/*
 * Opens an xlsxwriter workbook on a temporary file and settles what becomes of both. The caller
 * fills it through workbook(), close() writes it out, and then commit() or take_file() decides the
 * fate of the temporary file. A workbook that was not closed is freed by the destructor before its
 * temporary file is dropped.
 */
#include "report/workbook_file.hpp"

#include <cerrno>
#include <cstring>

#include "base/error.hpp"
#include "report/c_numbers.hpp"

namespace corvantis {

struct WorkbookFile::State {
    State(const std::filesystem::path& target, const std::string& what) : temp(target, what) {}
    CNumbersOnThisThread c_numbers;  // for the workbook's whole life: numbers are printed as stored
    TempFileBeside temp;
    std::filesystem::path target;
    std::string what;
};

WorkbookFile::WorkbookFile(const std::filesystem::path& target, std::string what,
                           bool constant_memory)
    : state_(std::make_unique<State>(target, what)) {
    state_->target = target;
    state_->what = std::move(what);
    lxw_workbook_options options{};
    options.constant_memory = constant_memory ? LXW_TRUE : LXW_FALSE;
    workbook_ = workbook_new_opt(c_path(state_->temp.path()).c_str(), &options);
    // Throwing here skips the destructor, but state_ is already built, so its temporary file is
    // still cleaned up.
    if (workbook_ == nullptr)
        throw Error("Could not write the " + state_->what + " " + c_path(target) +
                    ": out of memory");
}

WorkbookFile::~WorkbookFile() {
    if (workbook_ != nullptr) lxw_workbook_free(workbook_);
}

const std::filesystem::path& WorkbookFile::temp_path() const {
    return state_->temp.path();
}

void WorkbookFile::close() {
    // Zeroed so that an error left by earlier work is not quoted as the reason below.
    errno = 0;
    lxw_workbook* wb = workbook_;
    // Cleared first because workbook_close frees the workbook even when it fails, and the
    // destructor must not free it again.
    workbook_ = nullptr;
    const lxw_error err = workbook_close(wb);  // writes the file and frees the workbook
    if (err != LXW_NO_ERROR) {
        std::string why = lxw_strerror(err);
        if (errno != 0) why += " (" + std::string(std::strerror(errno)) + ")";
        throw Error("Could not write the " + state_->what + " " + c_path(state_->target) + ": " +
                    why);
    }
}

void WorkbookFile::commit() {
    state_->temp.commit();
}

TempFileBeside WorkbookFile::take_file() {
    return std::move(state_->temp);
}

void WorkbookFile::save() {
    close();
    commit();
}

}  // namespace corvantis

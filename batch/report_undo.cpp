#include "batch/report_undo.hpp"

#include <system_error>

namespace corvantis {

namespace fs = std::filesystem;

ReportUndo keep_before_writing(const fs::path& report) {
    ReportUndo undo{report, {}};
    if (!fs::exists(report)) return undo;
    undo.kept = fs::path(report) += ".kept";
    std::error_code ec;
    fs::remove(undo.kept, ec);
    fs::create_hard_link(report, undo.kept, ec);
    if (ec) fs::copy_file(report, undo.kept, fs::copy_options::overwrite_existing);
    return undo;
}

void settle(const ReportUndo& undo) {
    std::error_code ec;
    if (!undo.kept.empty()) fs::remove(undo.kept, ec);
}

void undo(const ReportUndo& undo) {
    std::error_code ec;
    if (undo.kept.empty()) {
        fs::remove(undo.report, ec);
        return;
    }
    fs::rename(undo.kept, undo.report, ec);
    // When the report was never replaced, both names are links to one file, and renaming one
    // onto the other does nothing.
    fs::remove(undo.kept, ec);
}

}  // namespace corvantis

// A report written ahead of its statement's turn, by a run that forecasts several statements at
// once, and how to undo it should the run stop before that turn: the report it replaced is kept
// beside it until the turn comes.
#pragma once

#include <filesystem>

namespace corvantis {

struct ReportUndo {
    std::filesystem::path report;
    std::filesystem::path kept;  // the earlier report of that name, kept; empty when none
};

// Prepares to write `report`: an existing file of that name is kept beside it, as
// "{name}.kept" (a second link to it where the file system has them, else a copy).
ReportUndo keep_before_writing(const std::filesystem::path& report);
// The turn has come: the kept report, if any, is removed.
void settle(const ReportUndo& undo);
// The turn never comes: the report written is removed and the kept one, if any, put back.
void undo(const ReportUndo& undo);

}  // namespace corvantis

// What the status line and the progress bar show while a forecast runs.
#pragma once

#include <QString>
#include <cstddef>

#include "base/progress.hpp"

namespace corvantis {

// "Processing {file_name} ..." followed by the stage: "reading", "checking rows 42 %",
// "writing sheet 3 of 8", "saving the report", "totalling". While the settings are read it is
// the plain "Processing {file_name} ...". With several statements the file name is preceded by
// "{index + 1} of {count}: ".
QString running_status(const QString& file_name, const ProgressStep& step, std::size_t index,
                       std::size_t count);

// How much of the whole run is done, 0 to 1, for the progress bar: the stages take shares of a
// statement as they take time on a large one, the statements equal shares of the run.
double run_fraction(const ProgressStep& step, std::size_t index, std::size_t count);

}  // namespace corvantis

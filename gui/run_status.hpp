// What the status line and the progress bar show while a forecast runs: one figure, the share of
// the whole run done, in both.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>

#include "base/progress.hpp"

namespace corvantis {

// The progress bar's range: tenths of a percent of the run.
inline constexpr int PROGRESS_STEPS = 1000;

// "Processing {file_name} ..." followed by the stage ("reading", "checking rows", "writing sheet
// 3 of 8", "saving the report", "totalling") and, when given, ", {percent} %" of the whole run,
// the figure the progress bar shows. While the settings are read it is the plain "Processing
// {file_name} ...". With several statements the file name is preceded by "{index + 1} of
// {count}: ".
QString running_status(const QString& file_name, const ProgressStep& step, std::size_t index,
                       std::size_t count, std::optional<int> percent = std::nullopt);

// How much of the whole run is done, 0 to 1, for the progress bar: the stages take shares of a
// statement as they take time on a large one, the statements equal shares of the run.
double run_fraction(const ProgressStep& step, std::size_t index, std::size_t count);

}  // namespace corvantis

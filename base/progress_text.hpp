// A run's step in words, for the window's status line and the command line's progress line:
// "reading", "checking rows 42 %", "writing sheet 3 of 8", "saving the report".
#pragma once

#include <string>

#include "base/progress.hpp"

namespace corvantis {

// Empty for the settings stage, which passes too quickly to name.
std::string progress_text(const ProgressStep& step);

}  // namespace corvantis

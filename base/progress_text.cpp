/*
 * Turns a step into a short status phrase: the stage picks the words, and only reading and
 * checking can carry a percentage.
 */
#include "base/progress_text.hpp"

#include <algorithm>
#include <cmath>

namespace corvantis {

namespace {

// "{what}", or "{what} 42 %" when the step's fraction is known.
std::string with_percent(const char* what, const ProgressStep& step) {
    if (step.fraction < 0) return what;
    // Rounded down, so that 100 % appears only once the stage is done: 0.999 gives 99. The clamp
    // keeps a fraction above 1 from showing more than 100.
    const auto percent = static_cast<int>(std::floor(std::clamp(step.fraction, 0.0, 1.0) * 100));
    return std::string(what) + " " + std::to_string(percent) + " %";
}

}  // namespace

std::string progress_text(const ProgressStep& step) {
    switch (step.stage) {
        case Stage::Settings:
            return {};
        case Stage::Reading:
            return with_percent("reading", step);
        case Stage::Checking:
            return with_percent("checking rows", step);
        case Stage::Writing:
            if (step.parts <= 0) return "writing the report";
            return "writing sheet " + std::to_string(step.part) + " of " +
                   std::to_string(step.parts);
        case Stage::Saving:
            return "saving the report";
        case Stage::Totals:
            return "totalling";
    }
    return {};
}

}  // namespace corvantis

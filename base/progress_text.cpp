#include "base/progress_text.hpp"

#include <algorithm>
#include <cmath>

namespace corvantis {

std::string progress_text(const ProgressStep& step) {
    switch (step.stage) {
        case Stage::Settings:
            return {};
        case Stage::Reading:
            return "reading";
        case Stage::Checking:
            if (step.fraction < 0) return "checking rows";
            return "checking rows " +
                   std::to_string(
                       static_cast<int>(std::floor(std::clamp(step.fraction, 0.0, 1.0) * 100))) +
                   " %";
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

#include "gui/run_status.hpp"

#include <algorithm>
#include <cmath>

namespace corvantis {

namespace {

QString percent(double fraction) {
    const int whole = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100));
    return QStringLiteral(" %1 %").arg(whole);
}

// Where each stage starts within one statement's share of the bar; each ends where the next
// starts.
double stage_start(Stage stage) {
    switch (stage) {
        case Stage::Settings:
            return 0.0;
        case Stage::Reading:
            return 0.02;
        case Stage::Checking:
            return 0.25;
        case Stage::Writing:
            return 0.50;
        case Stage::Saving:
            return 0.92;
        case Stage::Totals:
            return 1.0;
    }
    return 0.0;
}

double stage_end(Stage stage) {
    return stage == Stage::Totals ? 1.0
                                  : stage_start(static_cast<Stage>(static_cast<int>(stage) + 1));
}

}  // namespace

QString running_status(const QString& file_name, const ProgressStep& step, std::size_t index,
                       std::size_t count) {
    QString text = QStringLiteral("Processing ");
    if (count > 1) text += QStringLiteral("%1 of %2: ").arg(index + 1).arg(count);
    text += file_name + QStringLiteral(" ...");
    switch (step.stage) {
        case Stage::Settings:
            return text;
        case Stage::Reading:
            return text + QStringLiteral(" reading");
        case Stage::Checking:
            return text + QStringLiteral(" checking rows") +
                   (step.fraction >= 0 ? percent(step.fraction) : QString());
        case Stage::Writing:
            return text +
                   (step.parts > 0
                        ? QStringLiteral(" writing sheet %1 of %2").arg(step.part).arg(step.parts)
                        : QStringLiteral(" writing the report"));
        case Stage::Saving:
            return text + QStringLiteral(" saving the report");
        case Stage::Totals:
            return text + QStringLiteral(" totalling");
    }
    return text;
}

double run_fraction(const ProgressStep& step, std::size_t index, std::size_t count) {
    double within = std::clamp(step.fraction, 0.0, 1.0);
    if (step.stage == Stage::Writing && step.parts > 0)
        within = (std::max(step.part - 1, 0) + within) / step.parts;
    const double start = stage_start(step.stage);
    const double in_statement = start + (stage_end(step.stage) - start) * within;
    return std::clamp((static_cast<double>(index) + in_statement) /
                          static_cast<double>(std::max<std::size_t>(count, 1)),
                      0.0, 1.0);
}

}  // namespace corvantis

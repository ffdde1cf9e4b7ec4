#include "gui/run_status.hpp"

#include <algorithm>

#include "base/progress_text.hpp"

namespace corvantis {

namespace {

// Where each stage starts within one statement's share of the bar, in stage order; each ends
// where the next starts, the last at 1.
constexpr double STAGE_START[] = {0.0, 0.02, 0.25, 0.50, 0.92, 1.0};

double stage_start(Stage stage) {
    return STAGE_START[static_cast<int>(stage)];
}

double stage_end(Stage stage) {
    return stage == Stage::Totals ? 1.0
                                  : stage_start(static_cast<Stage>(static_cast<int>(stage) + 1));
}

}  // namespace

QString running_status(const QString& file_name, const ProgressStep& step, std::size_t index,
                       std::size_t count, std::optional<int> percent) {
    QString text = QStringLiteral("Processing ");
    if (count > 1) text += QStringLiteral("%1 of %2: ").arg(index + 1).arg(count);
    text += file_name + QStringLiteral(" ...");
    // The stage's own share is left out: the one figure shown is the whole run's.
    ProgressStep stage_only = step;
    stage_only.fraction = -1;
    const std::string stage = progress_text(stage_only);
    if (stage.empty()) return text;
    text += QStringLiteral(" ") + QString::fromStdString(stage);
    if (percent) text += QStringLiteral(", %1 %").arg(*percent);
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

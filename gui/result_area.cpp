/*
 * Swaps one content widget at a time in and out of a single-column layout. Each show method builds
 * its widget as a child of the area, passes on its signals where it has any, and gives it to
 * replace, which destroys the one before. content_ points at the widget shown; the constructor
 * fills it with the placeholder, so set_stale can use it without a null check.
 */
#include "gui/result_area.hpp"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>

#include "gui/banner.hpp"
#include "gui/outcomes_table.hpp"
#include "gui/single_result.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

constexpr const char* PLACEHOLDER =
    "Select a file and click Generate Forecast to see the result here.";
constexpr const char* FAILED_TITLE = "Could not process this file.\n";
// How much of a stale result shows through while a new forecast works.
constexpr double STALE_OPACITY = 0.35;

}  // namespace

ResultArea::ResultArea(double scale, QWidget* parent) : QWidget(parent), scale_(scale) {
    setObjectName(QStringLiteral("results"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    show_placeholder();
}

void ResultArea::replace(QWidget* content) {
    QLayout* column = layout();
    // The new content is a child of the area but not yet in the layout, so the loop destroys only
    // the old one. Deleting a layout item leaves its widget alive, hence both deletes. The widget
    // goes at once, so replace must not run inside one of its signals.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    content_ = content;
    static_cast<QVBoxLayout*>(column)->addWidget(content, 1);
}

void ResultArea::show_placeholder() {
    auto* label = make_label(QString::fromLatin1(PLACEHOLDER), 10, false, QColor(MUTED), this);
    label->setObjectName(QStringLiteral("placeholder"));
    label->setAlignment(Qt::AlignCenter);
    // Ignored both ways, so the length of the text sets no least size for the area.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    replace(label);
}

void ResultArea::show_result(const Result& result, const ReportTotals& totals,
                             const std::filesystem::path& report) {
    auto* view = new SingleResult(result, totals, report, scale_, this);
    connect(view, &SingleResult::open_report_clicked, this, &ResultArea::open_report_clicked);
    connect(view, &SingleResult::open_folder_clicked, this, &ResultArea::open_folder_clicked);
    replace(view);
}

void ResultArea::show_outcomes(const RunEnd& end) {
    auto* table = new OutcomesTable(end, scale_, this);
    connect(table, &OutcomesTable::open_clicked, this, &ResultArea::open_clicked);
    connect(table, &OutcomesTable::show_in_folder_clicked, this,
            &ResultArea::show_in_folder_clicked);
    replace(table);
}

void ResultArea::show_failure(const QString& message) {
    // The banner at the top, as tall as its lines; the rest of the area stays empty.
    auto* failure = new QWidget(this);
    failure->setObjectName(QStringLiteral("failure"));
    auto* column = new QVBoxLayout(failure);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        make_banner("failed", QString::fromLatin1(FAILED_TITLE) + message, scale_, failure));
    column->addStretch(1);
    replace(failure);
}

void ResultArea::set_stale(bool stale) {
    content_->setEnabled(!stale);
    if (!stale) {
        // Qt owns the installed effect and deletes it here, which restores full opacity.
        content_->setGraphicsEffect(nullptr);
        return;
    }
    auto* dim = new QGraphicsOpacityEffect(content_);
    dim->setOpacity(STALE_OPACITY);
    content_->setGraphicsEffect(dim);
}

}  // namespace corvantis

/*
 * Writes what the window shows as tab-separated lines to the file named by an environment
 * variable, for a test to read; without that variable nothing is written. record_window and
 * record_shell_request both go through record_line, which opens the file for appending each time,
 * so lines stay in the order of the calls. Labels and tiles are found by object name, so renaming
 * one drops it from the record.
 */
#include "gui/test_record.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <fstream>

#include "gui/corvantis_app.hpp"
#include "gui/widget_helpers.hpp"

namespace corvantis {

namespace {

constexpr const char* RECORD_VARIABLE = "CORVANTIS_TEST_RECORD";

// The labels of the results area whose texts a test reads, in the order they are shown.
constexpr const char* RESULT_LABELS[] = {"deductor", "info_line", "banner_text", "report_name"};

}  // namespace

// True means that the variable names a file, not that the write succeeded.
bool record_line(const std::vector<QString>& fields) {
    const QString file = qEnvironmentVariable(RECORD_VARIABLE);
    if (file.isEmpty()) return false;
    QString line;
    for (const QString& field : fields) line += (line.isEmpty() ? QString() : "\t") + field;
    const QByteArray text = (line + "\n").toUtf8();
    // Binary mode keeps the line end a single newline character on Windows too.
    std::ofstream out(qt_to_path(file), std::ios::binary | std::ios::app);
    out.write(text.data(), text.size());
    return true;
}

bool record_shell_request(const QString& program, const std::vector<QString>& arguments) {
    std::vector<QString> fields{QStringLiteral("shell"), program};
    fields.insert(fields.end(), arguments.begin(), arguments.end());
    return record_line(fields);
}

void record_window(const CorvantisApp& app) {
    // record_line would decline anyway; leaving here also spares a normal run the forced layout
    // and the widget searches.
    if (qEnvironmentVariable(RECORD_VARIABLE).isEmpty()) return;
    // Widgets just placed (the result view) are laid out first, so their places are final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    record_line({QStringLiteral("src"), app.src});
    record_line({QStringLiteral("status"), app.status});
    // Under Wine without a window manager the minimum size reaches no X11 size hint.
    record_line({QStringLiteral("minimum"), QString::number(app.root->minimumWidth()),
                 QString::number(app.root->minimumHeight())});
    for (const char* name : RESULT_LABELS)
        if (const auto* label = app.results->findChild<const QLabel*>(QString::fromLatin1(name)))
            record_line({QString::fromLatin1(name), label->text()});
    // Tiles are numbered from 0 without gaps: the search ends at the first missing number, so
    // without tile_3 neither tile_4 nor any later one would be recorded.
    for (int i = 0;; ++i) {
        const auto* tile = app.results->findChild<const QWidget*>(QStringLiteral("tile_%1").arg(i));
        if (!tile) break;
        // The caption and value names are the same in every tile, so the search starts from the
        // tile itself.
        const auto* caption = tile->findChild<const QLabel*>(QStringLiteral("tile_caption"));
        const auto* value = tile->findChild<const QLabel*>(QStringLiteral("tile_value"));
        if (caption && value) record_line({QStringLiteral("tile"), caption->text(), value->text()});
    }
    for (const auto* button : app.root->findChildren<const QAbstractButton*>()) {
        if (!button->isVisible()) continue;
        // Positions are relative to the root widget, so they do not change when the window is
        // moved.
        const QPoint at = button->mapTo(app.root, QPoint(0, 0));
        record_line({QStringLiteral("button"), button->text(), QString::number(at.x()),
                     QString::number(at.y()), QString::number(button->width()),
                     QString::number(button->height()),
                     button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")});
    }
    record_line({QStringLiteral("end")});
}

}  // namespace corvantis

#include "window_record/test_record.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QUrl>
#include <QWidget>
#include <fstream>

#include "gui/widget_helpers.hpp"

namespace corvantis {

namespace {

constexpr const char* RECORD_VARIABLE = "CORVANTIS_TEST_RECORD";
constexpr const char* DROP_VARIABLE = "CORVANTIS_TEST_DROP";

// The labels of the results area whose texts a test reads, in the order they are shown.
constexpr const char* RESULT_LABELS[] = {"deductor", "info_line", "banner_text", "interest_line",
                                         "report_name"};

// "text_room", the widget's name or text, the width and height it gives its text, and the width
// and height the text needs in its font.
void record_text_room(const QString& name, QSize room, const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    record_line({QStringLiteral("text_room"), name, QString::number(room.width()),
                 QString::number(room.height()), QString::number(metrics.horizontalAdvance(text)),
                 QString::number(metrics.height())});
}

// A button's text as shown: without the "&" that marks its Alt shortcut ("&&" is one "&").
QString shown_text(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// The room inside the path entry for its text: the entry less its border and padding.
QSize entry_text_room(const QLineEdit* entry) {
    QStyleOptionFrame option;
    option.initFrom(entry);
    option.lineWidth = entry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, entry);
    return entry->style()->subElementRect(QStyle::SE_LineEditContents, &option, entry).size();
}

}  // namespace

bool record_line(const std::vector<QString>& fields) {
    const QString file = qEnvironmentVariable(RECORD_VARIABLE);
    if (file.isEmpty()) return false;
    QString line;
    for (const QString& field : fields) line += (line.isEmpty() ? QString() : "\t") + field;
    const QByteArray text = (line + "\n").toUtf8();
    std::ofstream out(qt_to_path(file), std::ios::binary | std::ios::app);
    out.write(text.data(), text.size());
    return true;
}

bool record_shell_request(const QString& program, const std::vector<QString>& arguments) {
    std::vector<QString> fields{QStringLiteral("shell"), program};
    fields.insert(fields.end(), arguments.begin(), arguments.end());
    return record_line(fields);
}

DesktopHooks recording_hooks() {
    DesktopHooks hooks = default_hooks();
    hooks.open_path = [open = hooks.open_path](const std::filesystem::path& path) {
        if (!record_shell_request(QStringLiteral("open"), {path_to_qt(path)})) open(path);
    };
    hooks.show_in_folder = [show = hooks.show_in_folder](const std::filesystem::path& file) {
#ifdef _WIN32
        const QString program = QStringLiteral("explorer");
        const std::vector<QString> arguments{QStringLiteral("/select,"),
                                             path_to_qt(file.lexically_normal())};
#else
        const QString program = QStringLiteral("open");
        const std::vector<QString> arguments{path_to_qt(file.parent_path())};
#endif
        if (!record_shell_request(program, arguments)) show(file);
    };
    return hooks;
}

namespace {

// The text of `root`'s child `name` of type T, or "" when there is none.
template <typename T>
QString text_of(const QWidget& root, const char* name) {
    const auto* widget = root.findChild<const T*>(QString::fromLatin1(name));
    return widget ? widget->text() : QString();
}

// "field", `name`, where `widget` is within `root` and its size.
void record_place(const QWidget& root, const QString& name, const QWidget& widget) {
    const QPoint at = widget.mapTo(&root, QPoint(0, 0));
    record_line({QStringLiteral("field"), name, QString::number(at.x()), QString::number(at.y()),
                 QString::number(widget.width()), QString::number(widget.height())});
}

// The caption and the value of each tile, in order.
void record_tiles(const QWidget& results) {
    for (int i = 0;; ++i) {
        const auto* tile = results.findChild<const QWidget*>(QStringLiteral("tile_%1").arg(i));
        if (!tile) break;
        const auto* caption = tile->findChild<const QLabel*>(QStringLiteral("tile_caption"));
        const auto* value = tile->findChild<const QLabel*>(QStringLiteral("tile_value"));
        if (caption && value) record_line({QStringLiteral("tile"), caption->text(), value->text()});
    }
}

// Each visible button: its text, where it is within `root`, its size and whether it is enabled,
// and the room it gives its text.
void record_buttons(const QWidget& root) {
    for (const auto* button : root.findChildren<const QAbstractButton*>()) {
        if (!button->isVisible()) continue;
        const QPoint at = button->mapTo(&root, QPoint(0, 0));
        const QString text = shown_text(button->text());
        record_line({QStringLiteral("button"), text, QString::number(at.x()),
                     QString::number(at.y()), QString::number(button->width()),
                     QString::number(button->height()),
                     button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")});
        record_text_room(text, button->size(), text, button->font());
    }
}

}  // namespace

void record_window(const QWidget& root) {
    if (qEnvironmentVariable(RECORD_VARIABLE).isEmpty()) return;
    // Widgets just placed (the result view) are laid out first, so their places are final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    record_line({QStringLiteral("src"), text_of<QLineEdit>(root, "path_entry")});
    record_line({QStringLiteral("status"), text_of<QLabel>(root, "status")});
    // Under Wine without a window manager the minimum size reaches no X11 size hint.
    record_line({QStringLiteral("minimum"), QString::number(root.minimumWidth()),
                 QString::number(root.minimumHeight())});
    if (const auto* results = root.findChild<const QWidget*>(QStringLiteral("results"))) {
        for (const char* name : RESULT_LABELS)
            if (const auto* label = results->findChild<const QLabel*>(QString::fromLatin1(name)))
                record_line({QString::fromLatin1(name), label->text()});
        record_tiles(*results);
    }
    // Where the header band is (below the menu bar), for a test that compares its logo.
    if (const auto* band = root.findChild<const QWidget*>(QStringLiteral("header_band")))
        record_place(root, QStringLiteral("header_band"), *band);
    if (const auto* entry = root.findChild<const QLineEdit*>(QStringLiteral("path_entry"))) {
        record_place(root, QStringLiteral("path_entry"), *entry);
        record_text_room(QStringLiteral("path_entry"), entry_text_room(entry), entry->text(),
                         entry->font());
    }
    record_buttons(root);
    record_line({QStringLiteral("end")});
}

void replay_test_drop(QWidget* window) {
    const QString file = qEnvironmentVariable(DROP_VARIABLE);
    if (qEnvironmentVariable(RECORD_VARIABLE).isEmpty() || file.isEmpty()) return;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPointF centre(window->width() / 2.0, window->height() / 2.0);
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    if (!enter.isAccepted()) return;
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
}

}  // namespace corvantis

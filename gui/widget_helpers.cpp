/*
 * Sets colours and fonts through each widget's own palette and font, and converts text and paths
 * between Qt and the standard library. edged_frame and make_label build on paint_background and
 * style_label. Each colour change starts from a copy of the widget's current palette, so a colour
 * set earlier in another role survives.
 */
#include "gui/widget_helpers.hpp"

#include <QStringDecoder>

#include "gui/window_constants.hpp"

namespace corvantis {

void paint_background(QWidget* widget, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    // Without this a plain child widget lets its parent's background show through, whatever its
    // palette says.
    widget->setAutoFillBackground(true);
}

QFrame* edged_frame(const QColor& background, QWidget* parent) {
    auto* frame = new QFrame(parent);
    paint_background(frame, background);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    // A plain frame draws its border in the window-text colour; every label inside sets its own.
    QPalette pal = frame->palette();
    pal.setColor(QPalette::WindowText, QColor(EDGE));
    frame->setPalette(pal);
    return frame;
}

QLabel* make_label(const QString& text, int points, bool bold, const QColor& colour,
                   QWidget* parent) {
    auto* label = new QLabel(parent);
    // Set before the text, so that characters such as < are shown as they stand and not taken as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    style_label(label, points, bold, colour);
    return label;
}

void style_label(QLabel* label, int points, bool bold, const QColor& colour) {
    QFont font(UI_FONT);
    font.setPointSize(points);
    font.setBold(bold);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

QString qt_text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString message_text(const char* message) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(QByteArrayView(message));
    if (!utf8.hasError()) return text;
    return QString::fromLocal8Bit(message);
}

std::filesystem::path qt_to_path(const QString& text) {
    // Going through UTF-16 avoids the system's narrow encoding, which on Windows may lack some of
    // the characters.
    return std::filesystem::path(text.toStdU16String());
}

QString path_to_qt(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

}  // namespace corvantis

/*
 * Keeps the whole text in full_ and gives QLabel only the cut copy, worked out from full_ at each
 * resize, so widening the label brings back what narrowing took away.
 */
#include "gui/elided_label.hpp"

#include <QFontMetrics>

namespace corvantis {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent), full_(text) {
    // Plain text, so that a "<" shows literally.
    setTextFormat(Qt::PlainText);
    setToolTip(text);
    setText(text);
}

QString ElidedLabel::shown_text() const {
    return fontMetrics().elidedText(full_, Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::minimumSizeHint() const {
    // As narrow as "…" alone: the width is the layout's to give.
    const QSize hint = QLabel::minimumSizeHint();
    return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026")), hint.height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    const QString shown = shown_text();
    if (shown != text()) setText(shown);
}

}  // namespace corvantis

/*
 * Builds a framed card of two stacked rows, a heading line and the padded content, and appends it
 * to the parent's column. The parent must already have a QVBoxLayout when this is called.
 */
#include "gui/card.hpp"

#include <QBoxLayout>
#include <QFrame>

#include "gui/px.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

void add_card(QWidget* parent, QWidget* content, const QString& heading, const QString& hint,
              double scale, bool expand, int top_pad) {
    const auto px = [scale](double n) { return scaled_px(n, scale); };
    QFrame* card = edged_frame(QColor(CARD), parent);
    card->setObjectName(QStringLiteral("card"));
    // Ignoring the width hint keeps long heading or hint text from widening the window; a card
    // that does not expand stays at the height its content asks for.
    card->setSizePolicy(QSizePolicy::Ignored, expand ? QSizePolicy::Ignored : QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* heading_row = new QHBoxLayout;
    heading_row->setContentsMargins(px(14), px(10), px(14), px(8));
    heading_row->setSpacing(0);
    auto* title = make_label(heading, 11, true, QColor(NAVY), card);
    title->setObjectName(QStringLiteral("card_heading"));
    heading_row->addWidget(title, 0, Qt::AlignVCenter);
    heading_row->addSpacing(px(10));
    heading_row->addWidget(make_label(hint, 9, false, QColor(MUTED), card), 0, Qt::AlignVCenter);
    heading_row->addStretch(1);
    layout->addLayout(heading_row);

    content->setParent(card);
    auto* inner_pad = new QVBoxLayout;
    inner_pad->setContentsMargins(px(14), 0, px(14), px(14));
    inner_pad->addWidget(content);
    layout->addLayout(inner_pad, 1);

    auto* parent_layout = static_cast<QVBoxLayout*>(parent->layout());
    if (top_pad > 0) parent_layout->addSpacing(top_pad);
    // Stretch 1 hands the leftover height to an expanding card, while 0 gives it none.
    parent_layout->addWidget(card, expand ? 1 : 0);
}

}  // namespace corvantis

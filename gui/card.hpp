// The window's cards: a white panel with a thin edge, a heading row and the content below it.
#pragma once

class QString;
class QWidget;

namespace corvantis {

// Places a card below what `parent`'s vertical layout holds, with `content` as its inner area:
// `heading` in 11 pt bold navy and `hint` in 9 pt muted px(10) after it, the content below with
// margins of px(14) at the sides and below. An `expand`ing card takes the height that `parent`
// has left; `top_pad` (already scaled) is the space above it. `scale` is the density scale.
void add_card(QWidget* parent, QWidget* content, const QString& heading, const QString& hint,
              double scale, bool expand = false, int top_pad = 0);

}  // namespace corvantis

/*
 * Paints flat push buttons from constant look tables instead of the style's own drawing. A look is
 * picked by style, and each of its colours is resolved separately against the hover and disabled
 * flags. The button stores only its style and padding, and reads its state again at every paint,
 * so no colour is cached. Size and painting share one frame width, which keeps the text clear of
 * the edges.
 */
#include "gui/button_look.hpp"

#include <QPainter>
#include <QStyle>

#include "gui/px.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

// The order of the table decides when both flags are set: the accent face lists Disabled first, so
// a disabled button under the pointer gets #8E9CB9, not #2B4C86.
QColor resolve(const char* normal, const StateColours& states, bool active, bool disabled) {
    for (const StateColour& s : states) {
        // An empty entry defaults to state Active; without this skip it would match on hover and
        // replace the normal colour with an invalid one.
        if (!s.colour) continue;
        const bool held = s.state == ButtonState::Active ? active : disabled;
        if (held) return QColor(s.colour);
    }
    return normal ? QColor(normal) : QColor();
}

// The border and both edges are one pixel each, on every side.
constexpr int FRAME = 2;

}  // namespace

const ButtonLook& look_of(ButtonStyle style) {
    return style == ButtonStyle::Accent ? ACCENT_LOOK : ORDINARY_LOOK;
}

ButtonColours button_colours(ButtonStyle style, bool active, bool disabled) {
    const ButtonLook& l = look_of(style);
    return {resolve(l.face, l.face_states, active, disabled),
            resolve(l.border, l.border_states, active, disabled),
            resolve(l.light, l.light_states, active, disabled),
            resolve(l.dark, l.dark_states, active, disabled),
            resolve(l.text, l.text_states, active, disabled)};
}

FlatButton::FlatButton(const QString& text, ButtonStyle style, int pad_x, int pad_y,
                       QWidget* parent)
    : QPushButton(text, parent), style_(style), pad_x_(pad_x), pad_y_(pad_y) {
    const ButtonLook& l = look_of(style);
    QFont f(UI_FONT);
    f.setPointSize(l.points);
    f.setBold(l.bold);
    setFont(f);
    // Has Qt repaint when the pointer enters or leaves, which paintEvent needs because it reads
    // underMouse().
    setAttribute(Qt::WA_Hover);
}

QSize FlatButton::sizeHint() const {
    const QFontMetrics fm(font());
    // The text as drawn: the mnemonic's "&" takes no room.
    return {fm.size(Qt::TextShowMnemonic, text()).width() + 2 * (pad_x_ + FRAME),
            fm.height() + 2 * (pad_y_ + FRAME)};
}

void FlatButton::paintEvent(QPaintEvent*) {
    const bool disabled = !isEnabled();
    const bool active = underMouse();
    ButtonColours c = button_colours(style_, active, disabled);
    if (!c.text.isValid())
        c.text =
            palette().color(disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, c.border);
    const QRect inner = r.adjusted(1, 1, -1, -1);
    p.fillRect(inner, c.face);
    p.fillRect(QRect(inner.left(), inner.top(), inner.width(), 1), c.light);
    p.fillRect(QRect(inner.left(), inner.top(), 1, inner.height()), c.light);
    // Drawn after the light edges, so dark takes the two corners they share, top right and bottom
    // left.
    p.fillRect(QRect(inner.left(), inner.bottom(), inner.width(), 1), c.dark);
    p.fillRect(QRect(inner.right(), inner.top(), 1, inner.height()), c.dark);
    p.setPen(c.text);
    p.setFont(font());
    // The Alt shortcut's letter underlined where the theme underlines them.
    const int mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this)
                             ? Qt::TextShowMnemonic
                             : Qt::TextHideMnemonic;
    p.drawText(r, Qt::AlignCenter | mnemonic, text());
    if (hasFocus()) {
        QPen dots(c.text, 1, Qt::DotLine);
        p.setPen(dots);
        // A one-pixel pen draws one pixel past the rectangle's width and height, hence the extra
        // pixel taken off right and bottom: the gap is 3 on every side.
        p.drawRect(r.adjusted(FRAME + 1, FRAME + 1, -FRAME - 2, -FRAME - 2));
    }
}

FlatButton* make_button(const QString& text, ButtonStyle style, double scale, QWidget* parent) {
    const ButtonLook& look = look_of(style);
    return new FlatButton(text, style, scaled_px(look.pad_x, scale), scaled_px(look.pad_y, scale),
                          parent);
}

}  // namespace corvantis

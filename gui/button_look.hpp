// The two button looks of the window: face, border, light and dark edges and text, per state.
#pragma once

#include <QPushButton>
#include <array>

#include "gui/window_constants.hpp"

namespace corvantis {

enum class ButtonStyle { Ordinary, Accent };
enum class ButtonState { Active, Disabled };  // active: the pointer is over the button

// A colour that replaces the normal one while the button is in `state`; colour null: no entry.
struct StateColour {
    ButtonState state = ButtonState::Active;
    const char* colour = nullptr;
};
using StateColours = std::array<StateColour, 2>;  // tried in order, the first state held applies

struct ButtonLook {
    int points;  // font size
    bool bold;
    int pad_x;  // inner padding in unscaled pixels
    int pad_y;
    const char* face;
    const char* border;
    const char* light;  // upper and left inner edge
    const char* dark;   // lower and right inner edge
    const char* text;   // null: the theme's button text colour
    StateColours face_states;
    StateColours border_states;
    StateColours light_states;
    StateColours dark_states;
    StateColours text_states;
};

inline constexpr ButtonLook ORDINARY_LOOK{
    9,         false,
    12,        4,
    "#EEF1F6", EDGE,
    "#EEF1F6", "#EEF1F6",
    nullptr,   {{{ButtonState::Active, "#E1E7F0"}, {ButtonState::Disabled, "#F4F6FA"}}},
    {},        {},
    {},        {}};

inline constexpr ButtonLook ACCENT_LOOK{
    10,
    true,
    20,
    6,
    NAVY,
    NAVY,
    NAVY,
    NAVY,
    "white",
    {{{ButtonState::Disabled, "#8E9CB9"}, {ButtonState::Active, "#2B4C86"}}},
    {{{ButtonState::Disabled, "#8E9CB9"}, {}}},
    {{{ButtonState::Disabled, "#8E9CB9"}, {ButtonState::Active, "#2B4C86"}}},
    {{{ButtonState::Disabled, "#8E9CB9"}, {ButtonState::Active, "#2B4C86"}}},
    {{{ButtonState::Disabled, "#EEF1F6"}, {}}}};

const ButtonLook& look_of(ButtonStyle style);

// The colours a button shows; text is invalid where the theme's colour applies.
struct ButtonColours {
    QColor face;
    QColor border;
    QColor light;
    QColor dark;
    QColor text;
};
ButtonColours button_colours(ButtonStyle style, bool active, bool disabled);

// A push button that paints itself in one of the two looks.
class FlatButton : public QPushButton {
  public:
    // `pad_x` and `pad_y` are the look's padding already scaled to the screen.
    FlatButton(const QString& text, ButtonStyle style, int pad_x, int pad_y,
               QWidget* parent = nullptr);
    ButtonStyle style_kind() const { return style_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ButtonStyle style_;
    int pad_x_;
    int pad_y_;
};

// A button in one of the two looks, its padding scaled by the density `scale`.
FlatButton* make_button(const QString& text, ButtonStyle style, double scale, QWidget* parent);

}  // namespace corvantis

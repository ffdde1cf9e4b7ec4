// The window on the screen it opens on: its size where the screen has room for it, else the room
// there is, so that the status line and the footer never open below the task bar.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace corvantis {

// Where and how large a window opens, and how small it may be made.
struct WindowPlace {
    QRect frame;     // the window with the system's frame, in screen coordinates
    QSize size;      // the window's inside, as QWidget::resize takes it
    QSize minimum;   // its minimum inside
};

// The window of inside `size` and minimum `minimum`, with the system's `frame` around it, on a
// screen whose area free of task bars is `available`: each side at its wanted length where frame
// and window fit, else the length there is; the minimum no larger than that; centred in the area.
WindowPlace place_window(QSize size, QSize minimum, QRect available, QMargins frame);

// Places the top-level `window`, at its size and minimum, on the screen it opens on.
void fit_to_screen(QWidget* window);

// Places `window` as fit_to_screen does, then where it was last (`remembered`: its inside, in
// screen coordinates) when that lies whole, frame included, within the free area of a screen
// and is no smaller than the window's minimum there; a place from a screen since removed or
// made smaller is not taken.
void place_on_screen(QWidget* window, const std::optional<QRect>& remembered);

}  // namespace corvantis

// The window on the screen it opens on: its size where the screen has room for it, else the room
// there is, so that the status line and the footer never open below the task bar.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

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

}  // namespace corvantis

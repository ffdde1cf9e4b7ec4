#include "gui/screen_fit.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace corvantis {

WindowPlace place_window(QSize size, QSize minimum, QRect available, QMargins frame) {
    const QSize room(std::max(1, available.width() - frame.left() - frame.right()),
                     std::max(1, available.height() - frame.top() - frame.bottom()));
    WindowPlace place;
    place.size = size.boundedTo(room);
    place.minimum = minimum.boundedTo(place.size);
    const QSize outside = place.size.grownBy(frame);
    place.frame = QRect(available.x() + std::max(0, (available.width() - outside.width()) / 2),
                        available.y() + std::max(0, (available.height() - outside.height()) / 2),
                        outside.width(), outside.height());
    return place;
}

void fit_to_screen(QWidget* window) {
    // The screen the window is meant for, asked before its native window exists (which a
    // platform may place on the first screen until it is moved).
    const QScreen* screen = window->screen();
    if (!screen) return;
    // The native window is made now, so that the system says how large its frame is (the title
    // bar and borders on Windows; nothing yet on X11, where the window manager adds it later).
    window->winId();
    const QWindow* native = window->windowHandle();
    const WindowPlace place = place_window(window->size(), window->minimumSize(),
                                           screen->availableGeometry(),
                                           native ? native->frameMargins() : QMargins());
    window->setMinimumSize(place.minimum);
    window->resize(place.size);
    window->move(place.frame.topLeft());
}

void place_on_screen(QWidget* window, const std::optional<QRect>& remembered) {
    fit_to_screen(window);
    if (!remembered) return;
    const QWindow* native = window->windowHandle();
    const QRect outside = remembered->marginsAdded(native ? native->frameMargins() : QMargins());
    const QSize minimum = window->minimumSize();
    if (remembered->width() < minimum.width() || remembered->height() < minimum.height()) return;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (!screen->availableGeometry().contains(outside)) continue;
        window->setGeometry(*remembered);
        return;
    }
}

}  // namespace corvantis

/*
 * Scales window sizes by the screen density and works out that density.
 */
#include "gui/px.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace corvantis {

int scaled_px(double n, double scale) {
    const double x = n * scale;
    const double low = std::floor(x);
    const double rest = x - low;
    double whole = low;
    // At 1.25, 2 gives 2.5 and stays at the even 2, while 6 gives 7.5 and moves from the odd 7 to
    // 8.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(low, 2.0) != 0.0)) whole = low + 1;
    return static_cast<int>(whole);
}

double density_scale(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return 1.0;
    const double dpi = screen->logicalDotsPerInch();
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

}  // namespace corvantis

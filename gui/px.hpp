// Scaled pixels: every window size passes through px so the window grows with the screen density.
#pragma once

class QWidget;

namespace corvantis {

// n x scale to the nearest whole number, an exact half to the even neighbour:
// at 1.25, 10 -> 12, 6 -> 8, 14 -> 18, 18 -> 22.
int scaled_px(double n, double scale);

// The screen's logical pixels per inch divided by 96 (the screen of `widget`, else the primary).
double density_scale(const QWidget* widget);

}  // namespace corvantis

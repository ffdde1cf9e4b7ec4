// The coloured banner of the results area: a forecast's verdict, or why it failed.
#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace corvantis {

// A banner of `kind` ("issue", "clean" or "failed") with `text` in 10 pt bold in the kind's
// colours, wrapped at word boundaries into lines at most px(820) wide (narrower when the window
// is), padded px(12) at the sides and px(8) above and below. A line break in `text` starts a new
// line. `scale` is the density scale.
QWidget* make_banner(std::string_view kind, const QString& text, double scale, QWidget* parent);

}  // namespace corvantis

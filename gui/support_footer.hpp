// The support footer: "for support" and the mail and web links, centred at the window's bottom.
#pragma once

class QColor;
class QWidget;

namespace corvantis {

// Appends the footer to `root`'s vertical layout, on the background `bg`.
void add_support_footer(QWidget* root, const QColor& bg);

}  // namespace corvantis

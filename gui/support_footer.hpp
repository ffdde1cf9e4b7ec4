// The support footer: "for support" and the mail and web links, centred at the window's bottom.
#pragma once

#include <QWidget>

class QColor;

namespace corvantis {

class SupportFooter : public QWidget {
    Q_OBJECT

  public:
    // The three lines on the background `bg`, 4 pixels below what is above and 10 above the
    // window's edge (plain pixels at every density).
    SupportFooter(const QColor& bg, QWidget* parent);
};

// Appends the footer to `root`'s vertical layout, on the background `bg`.
void add_support_footer(QWidget* root, const QColor& bg);

}  // namespace corvantis

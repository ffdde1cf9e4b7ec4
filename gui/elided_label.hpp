// A one-line label that shortens a text too long for its width with "…" at the end; the whole
// text stays in its tooltip.
#pragma once

#include <QLabel>

namespace corvantis {

class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    ElidedLabel(const QString& text, QWidget* parent);

    // The whole text.
    const QString& full_text() const { return full_; }
    // The text as shown at the label's width.
    QString shown_text() const;

    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QString full_;
};

}  // namespace corvantis

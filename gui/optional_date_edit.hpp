// A date that may be left empty: a check box "Set" and a date picker beside it.
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QDateEdit;

namespace corvantis {

class OptionalDateEdit : public QWidget {
    Q_OBJECT
  public:
    explicit OptionalDateEdit(QWidget* parent = nullptr);

    // The date as the settings write it, YYYY-MM-DD, or "" when not set. A text that was given
    // but is no date is kept as it was until the user picks one, so that it can be shown as the
    // field's error.
    QString text() const;
    void set_text(const QString& text);
    // Sets the date (YYYY-MM-DD) or, for "", clears it, as the user would.
    void pick(const QString& iso);

  signals:
    void changed();

  private:
    QCheckBox* set_;
    QDateEdit* date_;
    QString unreadable_;  // a given text that is no date, until the user changes the field
};

}  // namespace corvantis

/*
 * Pairs a check box with a date picker whose lowest date stands for "not set". User changes and
 * pick() go through the two signal handlers, which emit changed(); set_text() blocks them and
 * loads silently. Text that cannot be parsed is held aside and overrides the picker until a
 * handler or pick() clears it.
 */
#include "gui/optional_date_edit.hpp"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

namespace corvantis {

namespace {

constexpr const char* ISO = "yyyy-MM-dd";
// The picker shows this, its lowest date, as blank: the date is not set.
QDate none() {
    return QDate(1900, 1, 1);
}

}  // namespace

OptionalDateEdit::OptionalDateEdit(QWidget* parent)
    : QWidget(parent), set_(new QCheckBox(QStringLiteral("Set"), this)), date_(new QDateEdit(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(set_);
    row->addWidget(date_);
    row->addStretch(1);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    date_->setMinimumDate(none());
    date_->setSpecialValueText(QStringLiteral(" "));
    date_->setDate(none());
    date_->setEnabled(false);
    set_->setObjectName(QStringLiteral("set"));
    date_->setObjectName(QStringLiteral("date"));
    connect(set_, &QCheckBox::toggled, this, [this](bool on) {
        date_->setEnabled(on);
        // Set: today to begin with; unset: blank.
        if (on && date_->date() == none()) date_->setDate(QDate::currentDate());
        // Moving the date fires dateChanged as well, so one toggle can emit changed() twice.
        if (!on) date_->setDate(none());
        unreadable_.clear();
        emit changed();
    });
    connect(date_, &QDateEdit::dateChanged, this, [this] {
        unreadable_.clear();
        emit changed();
    });
}

QString OptionalDateEdit::text() const {
    // This comes first because the picker is blank while such a text is held and would give "".
    if (!unreadable_.isEmpty()) return unreadable_;
    if (!set_->isChecked() || date_->date() == none()) return QString();
    return date_->date().toString(QString::fromLatin1(ISO));
}

void OptionalDateEdit::set_text(const QString& text) {
    const QString trimmed = text.trimmed();
    const QDate date = QDate::fromString(trimmed, QString::fromLatin1(ISO));
    const QDate loose = date.isValid() ? date : QDate::fromString(trimmed, QStringLiteral("yyyy-M-d"));
    {
        // With signals blocked the toggle handler does not run, so the picker is enabled by hand
        // here. "2024-4-5" reads back as "2024-04-05"; "soon" ticks the box, leaves the picker
        // blank and is kept.
        const QSignalBlocker a(set_), b(date_);
        set_->setChecked(!trimmed.isEmpty());
        date_->setEnabled(!trimmed.isEmpty());
        date_->setDate(loose.isValid() ? loose : none());
    }
    unreadable_ = trimmed.isEmpty() || loose.isValid() ? QString() : trimmed;
}

void OptionalDateEdit::pick(const QString& iso) {
    if (iso.isEmpty()) {
        set_->setChecked(false);
        return;
    }
    set_->setChecked(true);
    date_->setDate(QDate::fromString(iso, QString::fromLatin1(ISO)));
    // Needed when box and date already hold these values, since no signal then fires to clear it.
    unreadable_.clear();
}

}  // namespace corvantis

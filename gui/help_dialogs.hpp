// Help > "User guide" and Help > "About": the guide for accountants shown from the program's own
// copy of docs/user-guide.md, and the program's version, date and the licences of the libraries
// it ships (the texts the installer puts beside the program).
#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace corvantis {

// The user guide in a window of its own over `parent` (not modal), sized for the density
// `scale`.
QDialog* make_user_guide(QWidget* parent, double scale);
// The About box over `parent` (not modal).
QDialog* make_about_box(QWidget* parent, double scale);

// The user guide's Markdown text, as the program carries it.
QString user_guide_text();
// The licence files the program carries, README.txt first, then by name.
QStringList licence_names();
// The text of the licence file `name`.
QString licence_text(const QString& name);

}  // namespace corvantis

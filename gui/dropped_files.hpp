// Which statements a drop onto the window selects.
#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

namespace corvantis {

// The local files among `urls`, in the order dropped; a folder stands for the ".txt" files
// directly in it, by name. Anything else (web addresses, missing files) is left out.
QStringList dropped_statements(const QList<QUrl>& urls);

}  // namespace corvantis

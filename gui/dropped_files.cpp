/*
 * Turns dropped URLs into absolute file paths, expanding folders where they stand in the list.
 */
#include "gui/dropped_files.hpp"

#include <QDir>
#include <QFileInfo>

namespace corvantis {

QStringList dropped_statements(const QList<QUrl>& urls) {
    QStringList out;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isDir()) {
            const QDir folder(info.absoluteFilePath());
            for (const QFileInfo& file : folder.entryInfoList(
                     {QStringLiteral("*.txt")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
                out.push_back(file.absoluteFilePath());
        } else if (info.isFile()) {
            // A file dropped by itself is taken whatever its suffix; the *.txt filter applies to
            // folder contents only.
            out.push_back(info.absoluteFilePath());
        }
    }
    return out;
}

}  // namespace corvantis

/*
 * Hands a path to the desktop through a system request or a detached process; failures are not
 * reported to the caller.
 */
#include "gui/open_path.hpp"

#include <QProcess>
#include <QStringList>

#include "gui/widget_helpers.hpp"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace corvantis {

void open_path(const std::filesystem::path& path) {
#ifdef _WIN32
    ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
#elif defined(__APPLE__)
    QProcess::startDetached(QStringLiteral("open"), {path_to_qt(path)});
#else
    QProcess::startDetached(QStringLiteral("xdg-open"), {path_to_qt(path)});
#endif
}

void show_in_explorer([[maybe_unused]] const std::filesystem::path& file) {
#ifdef _WIN32
    // QProcess quotes each argument with spaces separately, so the switch stays unquoted: /select,
    // "C:\My Files\a.html".
    const QStringList arguments{QStringLiteral("/select,"), path_to_qt(file.lexically_normal())};
    QProcess::startDetached(QStringLiteral("explorer"), arguments);
#endif
}

}  // namespace corvantis

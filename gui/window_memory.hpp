// What the window remembers from one session to the next: the statements chosen lately, the
// folder the file dialog opens in, the PAN status list and where the window was. It is kept in
// a small JSON file beside the settings file; the settings file stays the one place for what
// decides the figures.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

namespace corvantis {

// How many statements the File menu lists under "Recent statements".
inline constexpr int RECENT_LIMIT = 10;
// The memory file's name, beside the settings file.
inline constexpr const char* MEMORY_NAME = "corvantis_window.json";

struct WindowMemory {
    QStringList recent;      // newest first, at most RECENT_LIMIT, no path twice
    QString last_dir;        // empty: the user's Documents folder
    QString pan_status;      // the PAN status list's path, empty when none
    std::optional<QRect> place;  // the window's inside, in screen coordinates
};

// The memory kept in `file`. Whatever the file holds (missing, unreadable, not JSON, values of
// the wrong kind), the result is usable: what cannot be read is left at its default.
WindowMemory read_memory(const std::filesystem::path& file);
// The same, from the file's bytes.
WindowMemory memory_of(const QByteArray& bytes);

// Writes `memory` to `file` through a temporary file (a failure leaves the old file as it was).
// Returns false when it could not be written; the window then simply forgets.
bool write_memory(const std::filesystem::path& file, const WindowMemory& memory);

// `memory`'s recent list with `path` put first (moved there if listed already), cut to
// RECENT_LIMIT.
void remember_recent(WindowMemory& memory, const QString& path);

// The folder the file dialog starts in: the remembered one while it exists, else the user's
// Documents folder.
QString start_folder(const WindowMemory& memory);

}  // namespace corvantis

/*
 * Turns the window's remembered state into JSON and back, and keeps the list of recent paths in
 * order. read_memory checks the file and hands its bytes to memory_of, which takes each value on
 * its own, so one bad entry does not cost the others. memory_of rebuilds the list through
 * remember_recent, which holds the rules on order, repeats and length. The key constants serve
 * both directions, so renaming one loses that value from files already written.
 */
#include "gui/window_memory.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include "gui/widget_helpers.hpp"

namespace corvantis {

namespace {

// The keys of the memory file.
constexpr const char* KEY_RECENT = "recent_statements";
constexpr const char* KEY_FOLDER = "last_folder";
constexpr const char* KEY_PAN_STATUS = "pan_status_list";
constexpr const char* KEY_WINDOW = "window";
// Larger files are not a memory file the window wrote.
constexpr qint64 MEMORY_MAX_BYTES = 1 << 20;
// A window side outside this range is not taken.
constexpr int SIDE_MAX = 100000;

// A missing key and a value of another kind both give an empty text, which the callers store as
// "none remembered".
QString text_at(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// The window's place, when all four numbers are whole and the sides are positive.
std::optional<QRect> place_of(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject place = value.toObject();
    int numbers[4] = {};
    const char* keys[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue n = place.value(QLatin1String(keys[i]));
        if (!n.isDouble()) return std::nullopt;
        const double d = n.toDouble();
        // A fraction fails the comparison: 100.5 is cut to 100 and differs. Negative x and y pass,
        // as for a window on a screen left of or above the main one.
        if (d != static_cast<double>(static_cast<long long>(d)) || d < -SIDE_MAX || d > SIDE_MAX)
            return std::nullopt;
        numbers[i] = static_cast<int>(d);
    }
    if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

}  // namespace

WindowMemory memory_of(const QByteArray& bytes) {
    WindowMemory memory;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Bytes that are not JSON give a null document, which is no object either, so they end here
    // with the defaults.
    if (!document.isObject()) return memory;
    const QJsonObject root = document.object();
    const QJsonValue recent = root.value(QLatin1String(KEY_RECENT));
    if (recent.isArray()) {
        // For the list A, B, A the steps give A, then B A, then A B: the newest place of a
        // repeated path wins. In a list that is too long the oldest paths go in first and are
        // pushed out again.
        const QJsonArray list = recent.toArray();
        // Oldest last: remembering each from the end keeps the order and drops repeats.
        for (auto it = list.end(); it != list.begin();) {
            --it;
            if (it->isString() && !it->toString().isEmpty()) remember_recent(memory, it->toString());
        }
    }
    memory.last_dir = text_at(root, KEY_FOLDER);
    memory.pan_status = text_at(root, KEY_PAN_STATUS);
    memory.place = place_of(root.value(QLatin1String(KEY_WINDOW)));
    return memory;
}

WindowMemory read_memory(const std::filesystem::path& file) {
    if (file.empty()) return {};
    QFile in(path_to_qt(file));
    // The size is tested before readAll, so an oversized file is not loaded.
    if (!in.open(QIODevice::ReadOnly) || in.size() > MEMORY_MAX_BYTES) return {};
    return memory_of(in.readAll());
}

bool write_memory(const std::filesystem::path& file, const WindowMemory& memory) {
    if (file.empty()) return false;
    QJsonObject root;
    root.insert(QLatin1String(KEY_RECENT), QJsonArray::fromStringList(memory.recent));
    root.insert(QLatin1String(KEY_FOLDER), memory.last_dir);
    root.insert(QLatin1String(KEY_PAN_STATUS), memory.pan_status);
    // Without a place the key is left out, and place_of reads the missing key back as no place.
    if (memory.place) {
        const QRect& r = *memory.place;
        root.insert(QLatin1String(KEY_WINDOW), QJsonObject{{QStringLiteral("x"), r.x()},
                                                           {QStringLiteral("y"), r.y()},
                                                           {QStringLiteral("width"), r.width()},
                                                           {QStringLiteral("height"), r.height()}});
    }
    QSaveFile out(path_to_qt(file));
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // A failed write above makes commit return false, so its result covers both steps.
    return out.commit();
}

void remember_recent(WindowMemory& memory, const QString& path) {
    // Paths are compared as exact texts, so two spellings of one file count as two entries.
    memory.recent.removeAll(path);
    memory.recent.prepend(path);
    while (memory.recent.size() > RECENT_LIMIT) memory.recent.removeLast();
}

QString start_folder(const WindowMemory& memory) {
    if (!memory.last_dir.isEmpty() && QFileInfo(memory.last_dir).isDir()) return memory.last_dir;
    return QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

}  // namespace corvantis

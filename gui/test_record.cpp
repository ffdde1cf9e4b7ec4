#include "gui/test_record.hpp"

#include <QLabel>
#include <QWidget>
#include <fstream>

#include "gui/widget_helpers.hpp"

namespace corvantis {

namespace {

constexpr const char* RECORD_VARIABLE = "CORVANTIS_TEST_RECORD";

// The labels of the results area whose texts a test reads, in the order they are shown.
constexpr const char* RESULT_LABELS[] = {"deductor", "info_line", "banner_text", "report_name"};

}  // namespace

bool record_line(const std::vector<QString>& fields) {
    const QString file = qEnvironmentVariable(RECORD_VARIABLE);
    if (file.isEmpty()) return false;
    QString line;
    for (const QString& field : fields) line += (line.isEmpty() ? QString() : "\t") + field;
    const QByteArray text = (line + "\n").toUtf8();
    std::ofstream out(qt_to_path(file), std::ios::binary | std::ios::app);
    out.write(text.data(), text.size());
    return true;
}

bool record_shell_request(const QString& program, const std::vector<QString>& arguments) {
    std::vector<QString> fields{QStringLiteral("shell"), program};
    fields.insert(fields.end(), arguments.begin(), arguments.end());
    return record_line(fields);
}

void record_window(const QWidget* results, const QString& src, const QString& status) {
    if (qEnvironmentVariable(RECORD_VARIABLE).isEmpty()) return;
    record_line({QStringLiteral("src"), src});
    record_line({QStringLiteral("status"), status});
    for (const char* name : RESULT_LABELS)
        if (const auto* label = results->findChild<const QLabel*>(QString::fromLatin1(name)))
            record_line({QString::fromLatin1(name), label->text()});
    for (int i = 0;; ++i) {
        const auto* tile = results->findChild<const QWidget*>(QStringLiteral("tile_%1").arg(i));
        if (!tile) break;
        const auto* caption = tile->findChild<const QLabel*>(QStringLiteral("tile_caption"));
        const auto* value = tile->findChild<const QLabel*>(QStringLiteral("tile_value"));
        if (caption && value) record_line({QStringLiteral("tile"), caption->text(), value->text()});
    }
}

}  // namespace corvantis

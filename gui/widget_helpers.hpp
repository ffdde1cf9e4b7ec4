// Small builders shared by the window's parts: coloured areas, labels, path texts.
#pragma once

#include <QLabel>
#include <QString>
#include <filesystem>
#include <string_view>

namespace corvantis {

// Fills `widget`'s background with `colour`.
void paint_background(QWidget* widget, const QColor& colour);

// A container on `background` with a 1-pixel border in the edge colour (cards and tiles).
QFrame* edged_frame(const QColor& background, QWidget* parent);

// A plain-text label in the window's font at `points`, in `colour`.
QLabel* make_label(const QString& text, int points, bool bold, const QColor& colour,
                   QWidget* parent = nullptr);
// Gives `label` the window's font at `points` and the text colour `colour`.
void style_label(QLabel* label, int points, bool bold, const QColor& colour);

QString qt_text(std::string_view utf8);
// An error message as the user should read it: UTF-8 where it is valid, else the system's
// narrow encoding (file-system messages on Windows).
QString message_text(const char* message);

std::filesystem::path qt_to_path(const QString& text);
QString path_to_qt(const std::filesystem::path& path);

}  // namespace corvantis

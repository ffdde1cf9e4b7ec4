// The main window: header band, support footer, status line, and the forecast panel in its body.
#pragma once

#include <QPixmap>
#include <QString>
#include <filesystem>
#include <optional>
#include <string_view>

#include "run/report_totals.hpp"
#include "forecast/result.hpp"
#include "gui/button_look.hpp"
#include "gui/desktop_hooks.hpp"

class QLabel;
class QLineEdit;
class QWidget;

namespace corvantis {

class CorvantisApp {
  public:
    // Builds the whole window inside `root`, which stays owned by the caller.
    explicit CorvantisApp(QWidget* root, DesktopHooks hooks = default_hooks());
    CorvantisApp(const CorvantisApp&) = delete;
    CorvantisApp& operator=(const CorvantisApp&) = delete;

    // n scaled pixels for this screen.
    int px(double n) const;

    // Window frame.
    void _styles();
    void _header();
    // Adds a card below what `parent` holds and returns its inner area.
    QWidget* _card(QWidget* parent, const QString& heading, const QString& hint,
                   bool expand = false, int top_pad = 0);

    // Forecast panel.
    void _file_card(QWidget* parent);
    void _clear_results();
    void _show_placeholder();
    void _banner(std::string_view kind, const QString& text);
    void _show_result(const Result& result, const ReportTotals& totals);
    // The Failed state: report forgotten, the red banner alone with `message` under its title.
    void _show_failure(const QString& message);
    void browse();
    void generate();
    void open_report();
    void open_folder();

    // The chosen path, shown by the path entry.
    void set_src(const QString& path);
    // The status line's text.
    void set_status(const QString& text);
    // A button in one of the two looks, with the look's padding scaled.
    FlatButton* _button(const QString& text, ButtonStyle style, QWidget* parent);

    QWidget* root;
    DesktopHooks hooks;
    QString src;
    QLineEdit* src_entry = nullptr;
    std::optional<std::filesystem::path> report;
    QString last_dir;
    double scale = 1.0;
    std::optional<QPixmap> logo;
    QString status;
    QLabel* status_label = nullptr;
    QWidget* results = nullptr;
    FlatButton* btn_browse = nullptr;
    FlatButton* btn_run = nullptr;
    QString entry_style;  // style sheet of the path entry, set by _styles
};

}  // namespace corvantis

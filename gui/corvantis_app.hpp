// The main window: header band, support footer, status line, and the forecast panel in its body.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "run/report_totals.hpp"
#include "forecast/result.hpp"
#include "gui/button_look.hpp"
#include "gui/desktop_hooks.hpp"
#include "gui/run_job.hpp"
#include "gui/window_run.hpp"

class QCheckBox;
class QEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QWidget;

namespace corvantis {

class CorvantisApp {
  public:
    // Builds the whole window inside `root`, which stays owned by the caller.
    explicit CorvantisApp(QWidget* root, DesktopHooks hooks = default_hooks());
    // A forecast still running is cancelled and waited for.
    ~CorvantisApp();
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
    // The result of several statements: a line for each, and the portfolio.
    void _show_outcomes(const WindowRun& outcome);
    // The Failed state: report forgotten, the red banner alone with `message` under its title.
    void _show_failure(const QString& message);
    void browse();
    // Selects `paths` (one or several statements) as the file dialog does.
    void choose(const QStringList& paths);
    // Runs the forecast on a thread of its own; the window stays live meanwhile, and this
    // returns when the run has ended and its outcome is shown.
    void generate();
    // Asks a running forecast to stop at its next check point.
    void cancel();
    // The status and the progress bar for the latest step of a running forecast.
    void _show_step();
    // Close while a forecast runs, drags and drops.
    bool _window_event(QEvent* event);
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
    QStringList chosen;  // the chosen statements' paths; src shows them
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
    // Shown only when several statements are chosen: run them by tax year (off at first).
    QCheckBox* tax_year_box = nullptr;
    // Shown only while a forecast runs: the progress bar and "Cancel".
    QWidget* run_progress = nullptr;
    QProgressBar* progress_bar = nullptr;
    FlatButton* btn_cancel = nullptr;
    // The running forecast, if any, how many statements it has begun and which of the chosen
    // statements it is at (by tax year, the order run is not the order chosen).
    std::unique_ptr<RunJob> job;
    std::shared_ptr<std::atomic<std::size_t>> job_turn;
    std::shared_ptr<std::atomic<std::size_t>> job_statement;
    bool close_pending = false;  // the window closes when the running forecast has stopped
    QString entry_style;         // style sheet of the path entry, set by _styles
};

}  // namespace corvantis

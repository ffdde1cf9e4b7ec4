// The main window: the header band, the file panel and the result area in the body, the status
// line and the support footer; and what its buttons, drops and closing do.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>

#include "gui/desktop_hooks.hpp"
#include "gui/run_job.hpp"

class QEvent;
class QLabel;
class QWidget;

namespace corvantis {

class FilePanel;
class HeaderBand;
class ResultArea;

class CorvantisApp {
  public:
    // Builds the whole window inside `root`, which stays owned by the caller.
    explicit CorvantisApp(QWidget* root, DesktopHooks hooks = default_hooks());
    // A forecast still running is cancelled and waited for.
    ~CorvantisApp();
    CorvantisApp(const CorvantisApp&) = delete;
    CorvantisApp& operator=(const CorvantisApp&) = delete;

    // "Browse...": the file dialog, then what was picked is chosen.
    void browse();
    // Selects `paths` (one or several statements), as the file dialog or a drop does.
    void choose(const QStringList& paths);
    // "Generate Forecast": runs the chosen statements on a thread of their own; the window stays
    // live meanwhile, and this returns when the run has ended and its outcome is shown.
    void generate();
    // "Cancel": asks a running forecast to stop at its next check point.
    void cancel();
    // "Choose PAN status list...": the file dialog, then the list picked is used by every later
    // forecast until the window closes or "Use no PAN status list" drops it.
    void choose_pan_status();
    void clear_pan_status();
    // The PAN status list chosen, empty when none.
    const std::filesystem::path& pan_status() const { return pan_status_; }
    // "Open report" and "Open folder" of the result view; nothing without a report.
    void open_report();
    void open_folder();

    // n scaled pixels for this screen.
    int px(double n) const;
    double scale() const { return scale_; }
    // The header's logo, absent when it could not be loaded.
    const std::optional<QPixmap>& logo() const;
    // The status line's text.
    QString status() const;
    // The path entry's text: the chosen statement, or how many and their names.
    QString src() const;
    // The chosen statements' paths.
    const QStringList& chosen() const { return chosen_; }
    // The report of the last forecast of one statement, while its result is shown.
    const std::optional<std::filesystem::path>& report() const { return report_; }
    // The folder of the statement chosen last, where the file dialog opens.
    const QString& last_dir() const { return last_dir_; }

  private:
    // The body in its scrolling area: the file card, then the results card.
    QWidget* build_body();
    // The parts' signals to the window's actions.
    void connect_parts();
    void set_status(const QString& text);
    // The window while a forecast runs, and as it was again afterwards.
    void begin_run();
    void end_run();
    // Starts the run and handles the window's events until it has ended; then hands over what
    // it came to, or rethrows why it failed.
    WindowRun wait_for_run();
    void show_run(WindowRun& run);
    // The Failed state: report forgotten, the red banner alone with `message` under its title.
    void show_failure(const QString& message);
    // The status and the progress bar for the latest step of the running forecast.
    void show_step();
    // Close while a forecast runs, drags and drops.
    bool window_event(QEvent* event);
    // Hands `file` to the desktop; a failure of the shell ends that action and nothing else.
    void open_quietly(const std::function<void(const std::filesystem::path&)>& open,
                      const std::filesystem::path& file);

    QWidget* root_;
    DesktopHooks hooks_;
    double scale_;
    HeaderBand* header_ = nullptr;
    QLabel* status_ = nullptr;
    FilePanel* files_ = nullptr;
    ResultArea* results_ = nullptr;
    QStringList chosen_;
    std::optional<std::filesystem::path> report_;
    QString last_dir_;
    std::filesystem::path pan_status_;
    std::unique_ptr<RunJob> job_;  // the running forecast, if any
    bool close_pending_ = false;   // the window closes when the running forecast has stopped
};

}  // namespace corvantis

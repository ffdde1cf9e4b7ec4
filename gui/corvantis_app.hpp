// The main window: a menu bar over the header band, the file card and the results card in the
// scrolling body, the status line and the support footer; what its menus, buttons, keys, drops
// and closing do, and what it remembers from one session to the next.
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>

#include "gui/desktop_hooks.hpp"
#include "gui/run_job.hpp"
#include "gui/window_memory.hpp"

class QAction;
class QLabel;
class QMenu;
class QScreen;

namespace corvantis {

class FilePanel;
class HeaderBand;
class ResultArea;

class CorvantisApp : public QMainWindow {
    Q_OBJECT

  public:
    // Builds the whole window, on `screen` when given (else the primary screen), reading what
    // the window remembers from the hooks' memory file.
    explicit CorvantisApp(DesktopHooks hooks = default_hooks(), QScreen* screen = nullptr);
    // A forecast still running is cancelled and waited for.
    ~CorvantisApp() override;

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
    // The folder the file dialog opens in next.
    QString last_dir() const;
    // The PAN status list chosen, empty when none.
    const std::filesystem::path& pan_status() const { return pan_status_; }
    // Whether a forecast is running.
    bool running() const { return job_ != nullptr; }
    // The statements under File > Recent statements, newest first.
    const QStringList& recent() const { return memory_.recent; }
    // Where the window was when it was last closed, if remembered.
    const std::optional<QRect>& remembered_place() const { return memory_.place; }

  public slots:
    // "Browse..." and File > "Open statements...": the file dialog, then what was picked is
    // chosen.
    void browse();
    // Selects `paths` (one or several statements), as the file dialog, a drop or the recent
    // list does.
    void choose(const QStringList& paths);
    // "Generate Forecast", Enter: starts the chosen statements' forecast on a thread of its own
    // and returns; the window stays live, and run_finished() is emitted once the outcome is
    // shown.
    void generate();
    // "Cancel", Esc: asks a running forecast to stop at its next check point.
    void cancel();
    // "Choose..." and File > "Choose PAN status list...": the file dialog, then the list picked
    // is used by every later forecast until it is cleared.
    void choose_pan_status();
    // "Clear" and File > "Use no PAN status list".
    void clear_pan_status();
    // "Open report" and "Open folder" of the result view; nothing without a report.
    void open_report();
    void open_folder();
    // Settings > "Rates and certificates...".
    void show_settings();
    // Help > "User guide" (F1) and Help > "About".
    void show_user_guide();
    void show_about();

  signals:
    // A forecast has started.
    void run_started();
    // A forecast has ended (done, failed or cancelled) and the window shows its outcome.
    void run_finished();

  protected:
    // Closing while a forecast runs cancels it first; the window closes once it has stopped.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private slots:
    // The forecast's thread has ended: its outcome is shown.
    void take_run();
    // The status and the progress bar for the latest step of the running forecast.
    void show_step();

  private:
    // The window's inside below the menu bar: header band, navy rule, body, status, footer.
    QWidget* build_centre();
    // The body in its scrolling area: the file card, then the results card.
    QWidget* build_body(QWidget* parent);
    // The menu bar, and the keys that work anywhere in the window (window_menus.cpp).
    void build_menus();
    void add_keys();
    // File > Recent statements anew from the memory: a file no longer there is greyed.
    void fill_recent_menu();
    void connect_parts();
    void set_status(const QString& text);
    // The window while a forecast runs, and as it was again afterwards.
    void begin_run();
    void end_run();
    void show_run(WindowRun& run);
    // The Failed state: report forgotten, the red banner alone with `message` under its title.
    void show_failure(const QString& message);
    // The PAN status list `file` in use (empty: none), shown on the card and remembered.
    void use_pan_status(const std::filesystem::path& file);
    // Menu items that change the choice are off while a forecast runs.
    void enable_choices(bool enabled);
    // Writes what the window remembers; a failure is not reported.
    void save_memory();
    // Hands `file` to the desktop; a failure of the shell ends that action and nothing else.
    void open_quietly(const std::function<void(const std::filesystem::path&)>& open,
                      const std::filesystem::path& file);

    DesktopHooks hooks_;
    double scale_;
    WindowMemory memory_;
    HeaderBand* header_ = nullptr;
    QLabel* status_ = nullptr;
    FilePanel* files_ = nullptr;
    ResultArea* results_ = nullptr;
    QMenu* recent_menu_ = nullptr;
    QList<QAction*> choice_actions_;  // off while a forecast runs
    QAction* clear_list_action_ = nullptr;
    bool choices_on_ = true;  // off while a forecast runs
    QWidget* user_guide_ = nullptr;
    QWidget* about_ = nullptr;
    QStringList chosen_;
    std::optional<std::filesystem::path> report_;
    std::filesystem::path pan_status_;
    std::unique_ptr<RunJob> job_;  // the running forecast, if any
    QTimer ticker_;                // shows the running forecast's steps
    bool close_pending_ = false;   // the window closes when the running forecast has stopped
};

}  // namespace corvantis

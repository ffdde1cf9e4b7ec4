#include "gui/corvantis_app.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStyleFactory>
#include <cmath>
#include <utility>

#include "base/program.hpp"
#include "base/utf8_path.hpp"
#include "gui/card.hpp"
#include "gui/dropped_files.hpp"
#include "gui/file_panel.hpp"
#include "gui/header_band.hpp"
#include "gui/help_dialogs.hpp"
#include "gui/px.hpp"
#include "gui/resource_path.hpp"
#include "gui/result_area.hpp"
#include "gui/run_status.hpp"
#include "gui/settings_dialog.hpp"
#include "gui/support_footer.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

constexpr const char* FIRST_STATUS = "Select an eTDS statement text file to begin.";
// The window polls the run at this interval, so the status line changes at most 20 times a second
// (1000 / 50) however fast the steps arrive.
constexpr int STEP_INTERVAL_MS = 50;

// A flat theme whose colours look the same on every system; the buttons paint their own looks
// (FlatButton), the path entry has a style sheet of its own.
void use_flat_theme() {
    if (QStyle* flat = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(flat);
}

// On Windows, the icon file, when found and readable, becomes the icon of every window of the
// program; elsewhere the system's default stays.
void set_window_icon([[maybe_unused]] const std::vector<std::filesystem::path>& folders) {
#ifdef _WIN32
    if (const auto icon = find_resource(folders, ICON_NAME)) {
        const QIcon loaded(path_to_qt(*icon));
        if (!loaded.isNull()) QApplication::setWindowIcon(loaded);
    }
#endif
}

// The file dialog's filters; "*" on systems where "*.*" would hide files without a dot.
QString file_filters() {
#ifdef _WIN32
    return QStringLiteral("eTDS text file (*.txt);;All files (*.*)");
#else
    return QStringLiteral("eTDS text file (*.txt);;All files (*)");
#endif
}

// The path entry's text for `chosen`: the one path, or "{n} statements: {name}; {name}...".
QString chosen_text(const QStringList& chosen) {
    if (chosen.size() == 1) return chosen.front();
    QStringList names;
    for (const QString& path : chosen) names.push_back(QFileInfo(path).fileName());
    // The names are joined on after arg() has run, so a "%1" in a file name stays as it is. Two
    // paths ending in a.txt and b.txt give "2 statements: a.txt; b.txt".
    return QStringLiteral("%1 statements: ").arg(chosen.size()) + names.join(QStringLiteral("; "));
}

// `path` absolute, cleaned and with the system's separators.
QString native_absolute(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

}  // namespace

CorvantisApp::CorvantisApp(DesktopHooks hooks, QScreen* screen)
    : hooks_(std::move(hooks)), memory_(read_memory(hooks_.memory_file)) {
    if (screen) setScreen(screen);
    scale_ = hooks_.scale ? *hooks_.scale : density_scale(this);
    setObjectName(QStringLiteral("main_window"));
    setWindowTitle(qt_text(APP_NAME) + QStringLiteral("  v") + qt_text(APP_VERSION));
    paint_background(this, QColor(BG));
    set_window_icon(hooks_.resource_folders);
    use_flat_theme();
    build_menus();
    setCentralWidget(build_centre());
    // The menu bar's height comes out of the body: the window keeps its size.
    resize(px(940), px(730));
    setMinimumSize(px(820), px(710));
    connect_parts();
    add_keys();
    setAcceptDrops(true);
    ticker_.setInterval(STEP_INTERVAL_MS);
    connect(&ticker_, &QTimer::timeout, this, &CorvantisApp::show_step);
    // The PAN status list of the last session, while it is still there.
    if (!memory_.pan_status.isEmpty() && QFileInfo(memory_.pan_status).isFile())
        use_pan_status(qt_to_path(memory_.pan_status));
    else
        use_pan_status({});
}

CorvantisApp::~CorvantisApp() {
    if (job_) job_->cancel();
    job_.reset();  // waits for the run's thread
}

QWidget* CorvantisApp::build_centre() {
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("centre"));
    paint_background(centre, QColor(BG));
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new HeaderBand(hooks_.resource_folders, scale_, centre);
    layout->addWidget(header_);
    layout->addWidget(make_navy_rule(scale_, centre));
    layout->addWidget(build_body(centre), 1);
    status_ =
        make_label(QString::fromLatin1(FIRST_STATUS), 9, false, QColor(STATUS_TEXT_COLOUR), centre);
    status_->setObjectName(QStringLiteral("status"));
    status_->setContentsMargins(px(20), px(6), px(20), 0);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(status_);
    add_support_footer(centre, QColor(BG));
    return centre;
}

// The body: the file card, then the results card taking the height that is left. It gives up
// the space the window lacks; on a screen too small for the window's minimum its content
// scrolls rather than being cut.
QWidget* CorvantisApp::build_body(QWidget* parent) {
    auto* body_scroll = new QScrollArea(parent);
    body_scroll->setObjectName(QStringLiteral("body_scroll"));
    body_scroll->setFrameShape(QFrame::NoFrame);
    body_scroll->setWidgetResizable(true);
    body_scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    body_scroll->setFocusPolicy(Qt::NoFocus);
    paint_background(body_scroll->viewport(), QColor(BG));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("body"));
    paint_background(body, QColor(BG));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(px(18), px(14), px(18), 0);
    column->setSpacing(0);
    files_ = new FilePanel(scale_, body);
    add_card(body, files_, QStringLiteral("1   eTDS statement file"),
             QStringLiteral("Form 140 (26Q) / Form 144 (27Q) text file from the TDS utility"),
             scale_);
    results_ = new ResultArea(scale_, body);
    add_card(body, results_, QStringLiteral("2   Forecast result"),
             QStringLiteral("Amounts in Rs, as per the Excel report"), scale_, true, px(14));
    body_scroll->setWidget(body);
    return body_scroll;
}

void CorvantisApp::connect_parts() {
    connect(files_, &FilePanel::browse_clicked, this, &CorvantisApp::browse);
    connect(files_, &FilePanel::generate_clicked, this, &CorvantisApp::generate);
    connect(files_, &FilePanel::cancel_clicked, this, &CorvantisApp::cancel);
    connect(files_, &FilePanel::pan_status_chosen, this, &CorvantisApp::choose_pan_status);
    connect(files_, &FilePanel::pan_status_cleared, this, &CorvantisApp::clear_pan_status);
    connect(results_, &ResultArea::open_report_clicked, this, &CorvantisApp::open_report);
    connect(results_, &ResultArea::open_folder_clicked, this, &CorvantisApp::open_folder);
    connect(results_, &ResultArea::open_clicked, this,
            [this](const std::filesystem::path& file) { open_quietly(hooks_.open_path, file); });
    connect(
        results_, &ResultArea::show_in_folder_clicked, this,
        [this](const std::filesystem::path& file) { open_quietly(hooks_.show_in_folder, file); });
}

int CorvantisApp::px(double n) const {
    return scaled_px(n, scale_);
}

const std::optional<QPixmap>& CorvantisApp::logo() const {
    return header_->logo();
}

QString CorvantisApp::status() const {
    return status_->text();
}

QString CorvantisApp::src() const {
    return files_->path_text();
}

QString CorvantisApp::last_dir() const {
    return start_folder(memory_);
}

void CorvantisApp::set_status(const QString& text) {
    status_->setText(text);
}

void CorvantisApp::browse() {
    if (job_) return;
    const QString title = QStringLiteral("Select eTDS statement text file");
    QStringList picked =
        hooks_.choose_files
            ? hooks_.choose_files(this, title, last_dir(), file_filters())
            : QStringList{hooks_.choose_file(this, title, last_dir(), file_filters())};
    picked.removeAll(QString());
    if (picked.isEmpty()) return;
    choose(picked);
}

void CorvantisApp::choose(const QStringList& paths) {
    if (paths.isEmpty() || job_) return;
    chosen_.clear();
    for (const QString& path : paths) chosen_.push_back(native_absolute(path));
    memory_.last_dir = QDir::toNativeSeparators(QFileInfo(chosen_.front()).path());
    for (auto it = chosen_.crbegin(); it != chosen_.crend(); ++it) remember_recent(memory_, *it);
    save_memory();
    fill_recent_menu();
    files_->set_path_text(chosen_text(chosen_));
    files_->set_chosen(static_cast<int>(chosen_.size()));
    report_.reset();
    results_->show_placeholder();
    set_status(QStringLiteral("Click Generate Forecast."));
}

void CorvantisApp::choose_pan_status() {
    if (job_ || !hooks_.choose_file) return;
    const QString picked =
        hooks_.choose_file(this, QStringLiteral("Select the PAN status list"), last_dir(),
                           QStringLiteral("PAN status lists (*.csv *.xlsx);;All files (*)"));
    if (picked.isEmpty()) return;
    use_pan_status(qt_to_path(native_absolute(picked)));
}

void CorvantisApp::clear_pan_status() {
    if (job_) return;
    use_pan_status({});
}

void CorvantisApp::use_pan_status(const std::filesystem::path& file) {
    pan_status_ = file;
    const QString path = path_to_qt(file);
    files_->set_pan_status(path_to_qt(file.filename()), path);
    if (clear_list_action_) clear_list_action_->setEnabled(!file.empty());
    if (memory_.pan_status != path) {
        memory_.pan_status = path;
        save_memory();
    }
}

void CorvantisApp::generate() {
    if (chosen_.isEmpty() || job_) return;
    std::vector<BatchItem> items;
    for (const QString& path : chosen_) items.push_back({utf8_of_path(qt_to_path(path)), {}});
    RunOptions options;
    options.keep_going = true;
    options.portfolio_beside_first = true;
    options.tax_year = files_->by_tax_year();
    options.pan_status = pan_status_;
    begin_run();
    // The run works on a thread of its own with copies of what it needs; it touches no widget.
    // When it has ended, the window's thread takes its outcome over (take_run).
    job_ = std::make_unique<RunJob>(
        std::move(items), options, hooks_.load_settings, hooks_.watch_run,
        [this] { QMetaObject::invokeMethod(this, &CorvantisApp::take_run, Qt::QueuedConnection); });
    ticker_.start();
    emit run_started();
}

void CorvantisApp::begin_run() {
    files_->set_running(true);
    results_->set_stale(true);
    enable_choices(false);
    setCursor(Qt::WaitCursor);
    set_status(running_status(QFileInfo(chosen_.front()).fileName(), {}, 0, chosen_.size()));
}

void CorvantisApp::take_run() {
    if (!job_ || !job_->done()) return;
    ticker_.stop();
    try {
        WindowRun run = job_->join();
        show_run(run);
    } catch (const Cancelled&) {
        // Nothing of the stopped run is shown, nor what was shown before it.
        report_.reset();
        results_->show_placeholder();
        set_status(QStringLiteral("Cancelled."));
    } catch (const std::exception& e) {
        show_failure(message_text(e.what()));
    } catch (...) {
        show_failure(QStringLiteral("Unexpected error."));
    }
    end_run();
}

void CorvantisApp::end_run() {
    job_.reset();
    files_->set_running(false);
    results_->set_stale(false);
    enable_choices(true);
    unsetCursor();
    emit run_finished();
    if (std::exchange(close_pending_, false)) close();
}

// Several statements leave no single report to open, so report_ stays empty and the list of
// outcomes is shown. For one statement, run.single is absent when it failed, and the message then
// comes from the first outcome.
void CorvantisApp::show_run(WindowRun& run) {
    if (chosen_.size() > 1) {
        report_.reset();
        results_->show_outcomes(run.end);
        set_status(QStringLiteral("Reports saved in the same folder as each text file."));
        return;
    }
    if (!run.single) {
        show_failure(message_text(run.end.outcomes.front().error.c_str()));
        return;
    }
    report_ = run.single->report_path;
    results_->show_result(run.single->result, run.single->totals, *report_);
    set_status(QStringLiteral("Report saved in the same folder as the text file."));
}

void CorvantisApp::show_failure(const QString& message) {
    report_.reset();
    results_->show_failure(message);
    set_status(QStringLiteral("Processing failed."));
}

void CorvantisApp::cancel() {
    if (!job_ || job_->cancelled()) return;
    job_->cancel();
    files_->set_cancelling();
    set_status(QStringLiteral("Cancelling ..."));
}

void CorvantisApp::show_step() {
    if (!job_ || job_->cancelled()) return;
    const ProgressStep step = job_->latest();
    const std::size_t count = chosen_.size();
    const std::size_t at = std::min<std::size_t>(job_->item(), count - 1);
    const std::size_t done = std::min<std::size_t>(job_->turn(), count - 1);
    const QString name = QFileInfo(chosen_[static_cast<int>(at)]).fileName();
    // Reading before its measure is known: the bar shows that the window is busy.
    if (step.stage == Stage::Reading && step.fraction < 0 && count == 1) {
        files_->show_busy();
        set_status(running_status(name, step, done, count));
        return;
    }
    // One figure: the bar's share of the whole run, in tenths of a percent, and the status
    // line's whole percent of the same.
    const int steps =
        static_cast<int>(std::lround(run_fraction(step, done, count) * PROGRESS_STEPS));
    files_->show_progress(steps);
    set_status(running_status(name, step, done, count, steps * 100 / PROGRESS_STEPS));
}

void CorvantisApp::closeEvent(QCloseEvent* event) {
    if (job_) {
        // The window closes once the run has stopped and cleaned up after itself.
        close_pending_ = true;
        cancel();
        event->ignore();
        return;
    }
    memory_.place = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    save_memory();
    event->accept();
}

void CorvantisApp::dragEnterEvent(QDragEnterEvent* event) {
    if (!job_ && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CorvantisApp::dropEvent(QDropEvent* event) {
    const QStringList paths = dropped_statements(event->mimeData()->urls());
    if (job_ || paths.isEmpty()) return;
    event->acceptProposedAction();
    choose(paths);
}

void CorvantisApp::open_report() {
    if (report_) open_quietly(hooks_.open_path, *report_);
}

void CorvantisApp::open_folder() {
    if (report_) open_quietly(hooks_.show_in_folder, *report_);
}

void CorvantisApp::open_quietly(const std::function<void(const std::filesystem::path&)>& open,
                                const std::filesystem::path& file) {
    try {
        if (open) open(file);
    } catch (...) {
    }
}

void CorvantisApp::save_memory() {
    write_memory(hooks_.memory_file, memory_);
}

void CorvantisApp::show_user_guide() {
    if (!user_guide_) user_guide_ = make_user_guide(this, scale_);
    user_guide_->show();
    user_guide_->raise();
    user_guide_->activateWindow();
}

void CorvantisApp::show_about() {
    if (!about_) about_ = make_about_box(this, scale_);
    about_->show();
    about_->raise();
    about_->activateWindow();
}

// Settings > "Rates and certificates...": the settings file (the one the forecasts and the
// command line read) in a dialog of its own; the next forecast reads what was saved.
void CorvantisApp::show_settings() {
    auto* dialog = new SettingsDialog(hooks_.settings_file, this);
    // The certificate list is chosen as statements are: through the window's file dialog,
    // starting in the folder last used.
    if (hooks_.choose_file)
        dialog->set_file_chooser(
            [this](QWidget* parent, const QString& title, const QString&, const QString& filters) {
                return hooks_.choose_file(parent, title, last_dir(), filters);
            });
    dialog->setObjectName(QStringLiteral("settings_dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}  // namespace corvantis

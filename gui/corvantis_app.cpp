/*
 * Runs the main window: it lays out the parts, turns signals and the root widget's events into
 * actions, and drives one forecast at a time. A selection goes through choose() into chosen_, and
 * generate() hands copies to a RunJob on another thread while a nested event loop keeps the window
 * live. A timer polls the job, and its outcome or exception ends in the result area and status
 * line. job_ marks a running forecast: while it is set, new selections are refused and closing is
 * postponed. report_ holds a path only after a successful forecast of one statement.
 */
#include "gui/corvantis_app.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <utility>

#include "base/program.hpp"
#include "base/utf8_path.hpp"
#include "gui/card.hpp"
#include "gui/dropped_files.hpp"
#include "gui/event_hook.hpp"
#include "gui/file_panel.hpp"
#include "gui/header_band.hpp"
#include "gui/px.hpp"
#include "gui/resource_path.hpp"
#include "gui/result_area.hpp"
#include "gui/run_status.hpp"
#include "gui/support_footer.hpp"
#include "gui/test_record.hpp"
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

}  // namespace

// hooks_ is declared before scale_, so it already holds the moved-in hooks when the scale is read
// from it. Without a scale there, density_scale() works one out from root.
CorvantisApp::CorvantisApp(QWidget* root, DesktopHooks hooks)
    : root_(root),
      hooks_(std::move(hooks)),
      scale_(hooks_.scale ? *hooks_.scale : density_scale(root)) {
    root_->setWindowTitle(qt_text(APP_NAME) + QStringLiteral("  v") + qt_text(APP_VERSION));
    root_->resize(px(940), px(730));
    root_->setMinimumSize(px(820), px(710));
    paint_background(root_, QColor(BG));
    set_window_icon(hooks_.resource_folders);
    use_flat_theme();

    auto* layout = new QVBoxLayout(root_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new HeaderBand(hooks_.resource_folders, scale_, root_);
    layout->addWidget(header_);
    layout->addWidget(make_navy_rule(scale_, root_));
    add_support_footer(root_, QColor(BG));
    // What is placed from the top goes in above the footer, in the order it is built.
    const int top_end = layout->count() - 1;
    status_ =
        make_label(QString::fromLatin1(FIRST_STATUS), 9, false, QColor(STATUS_TEXT_COLOUR), root_);
    status_->setObjectName(QStringLiteral("status"));
    status_->setContentsMargins(px(20), px(6), px(20), 0);
    // The width of the text is ignored, so a long file name in the status cannot widen the window.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->insertWidget(top_end, status_);
    // Both inserts use the same index, so the body, going in second, pushes the status line down
    // and ends up above it.
    layout->insertWidget(top_end, build_body(), 1);
    connect_parts();
    root_->setAcceptDrops(true);
    new EventHook(root_, [this](QEvent* event) { return window_event(event); });
}

CorvantisApp::~CorvantisApp() {
    // Asking first matters: the job is destroyed right after this body, and the run should by then
    // be on its way to stopping.
    if (job_) job_->cancel();
}

// The body: the file card, then the results card taking the height that is left. It gives up
// the space the window lacks; on a screen too small for the window's minimum its content
// scrolls rather than being cut.
QWidget* CorvantisApp::build_body() {
    auto* body_scroll = new QScrollArea(root_);
    body_scroll->setObjectName(QStringLiteral("body_scroll"));
    body_scroll->setFrameShape(QFrame::NoFrame);
    body_scroll->setWidgetResizable(true);
    body_scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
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
    // The scroll area takes ownership of body here; its layout is already filled, as setWidget()
    // expects.
    body_scroll->setWidget(body);
    return body_scroll;
}

void CorvantisApp::connect_parts() {
    QObject::connect(files_, &FilePanel::browse_clicked, root_, [this] { browse(); });
    QObject::connect(files_, &FilePanel::generate_clicked, root_, [this] { generate(); });
    QObject::connect(files_, &FilePanel::cancel_clicked, root_, [this] { cancel(); });
    QObject::connect(files_, &FilePanel::pan_status_chosen, root_, [this] { choose_pan_status(); });
    QObject::connect(files_, &FilePanel::pan_status_cleared, root_, [this] { clear_pan_status(); });
    QObject::connect(results_, &ResultArea::open_report_clicked, root_, [this] { open_report(); });
    QObject::connect(results_, &ResultArea::open_folder_clicked, root_, [this] { open_folder(); });
    QObject::connect(
        results_, &ResultArea::open_clicked, root_,
        [this](const std::filesystem::path& file) { open_quietly(hooks_.open_path, file); });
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

void CorvantisApp::set_status(const QString& text) {
    status_->setText(text);
}

void CorvantisApp::browse() {
    const QString title = QStringLiteral("Select eTDS statement text file");
    QStringList picked =
        hooks_.choose_files
            ? hooks_.choose_files(root_, title, last_dir_, file_filters())
            : QStringList{hooks_.choose_file(root_, title, last_dir_, file_filters())};
    // A cancelled single-file dialog leaves one empty string in the list; once it is removed,
    // cancelling changes nothing.
    picked.removeAll(QString());
    if (picked.isEmpty()) return;
    choose(picked);
}

void CorvantisApp::choose_pan_status() {
    if (job_ || !hooks_.choose_file) return;
    const QString picked =
        hooks_.choose_file(root_, QStringLiteral("Select the PAN status list"), last_dir_,
                           QStringLiteral("PAN status lists (*.csv *.xlsx);;All files (*)"));
    if (picked.isEmpty()) return;
    // Kept as an absolute path, so a later change of the working directory does not lead to
    // another file.
    pan_status_ = qt_to_path(QDir::cleanPath(QFileInfo(picked).absoluteFilePath()));
    files_->set_pan_status(QFileInfo(picked).fileName());
}

void CorvantisApp::clear_pan_status() {
    if (job_) return;
    pan_status_.clear();
    files_->set_pan_status(QString());
}

// Refused during a run because show_step() and show_run() look at chosen_ and must find the
// statements the run started with.
void CorvantisApp::choose(const QStringList& paths) {
    if (paths.isEmpty() || job_) return;
    chosen_.clear();
    for (const QString& path : paths) {
        // Relative paths are made absolute and dots resolved, for instance /a/b/../c.txt becomes
        // /a/c.txt.
        const QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
        chosen_.push_back(QDir::toNativeSeparators(file.filePath()));
    }
    last_dir_ = QDir::toNativeSeparators(QFileInfo(chosen_.front()).path());
    files_->set_path_text(chosen_text(chosen_));
    files_->set_chosen(static_cast<int>(chosen_.size()));
    // The earlier result belongs to the earlier selection, so its report must no longer be
    // openable.
    report_.reset();
    results_->show_placeholder();
    set_status(QStringLiteral("Click Generate Forecast."));
}

// Whatever wait_for_run() or show_run() throws is caught, so end_run() is still reached and the
// controls come back. Cancelled is handled ahead of the general cases so that a stop is not shown
// as a failure.
void CorvantisApp::generate() {
    if (chosen_.isEmpty() || job_) return;
    begin_run();
    try {
        WindowRun run = wait_for_run();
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

void CorvantisApp::begin_run() {
    files_->set_running(true);
    results_->set_stale(true);
    root_->setCursor(Qt::WaitCursor);
    set_status(running_status(QFileInfo(chosen_.front()).fileName(), {}, 0, chosen_.size()));
    QApplication::processEvents();
}

void CorvantisApp::end_run() {
    // The job goes first: window_event() holds back a close while job_ is set, so the close()
    // below would be refused again.
    job_.reset();
    files_->set_running(false);
    results_->set_stale(false);
    root_->unsetCursor();
    // Once the result view is shown and laid out.
    QTimer::singleShot(0, root_, [this] { record_window(*root_); });
    // The flag is cleared before close(), so a postponed close is carried out once.
    if (std::exchange(close_pending_, false)) root_->close();
}

WindowRun CorvantisApp::wait_for_run() {
    std::vector<BatchItem> items;
    for (const QString& path : chosen_) items.push_back({utf8_of_path(qt_to_path(path)), {}});
    RunOptions options;
    options.keep_going = true;
    options.portfolio_beside_first = true;
    // False unless several statements are chosen, even when the hidden box is still ticked.
    options.tax_year = files_->by_tax_year();
    options.pan_status = pan_status_;
    // The run works on a thread of its own with copies of what it needs; it touches no widget.
    // This thread keeps handling the window's events until the run ends, then takes its
    // outcome over.
    QEventLoop wait;
    // The finish callback only queues quit(), so it runs on this thread inside exec(). Called
    // directly, a quit() that came before exec() had started would be lost and the wait would not
    // end.
    job_ = std::make_unique<RunJob>(std::move(items), options, hooks_.load_settings,
                                    hooks_.watch_run, [&wait] {
                                        QMetaObject::invokeMethod(
                                            &wait, [&wait] { wait.quit(); }, Qt::QueuedConnection);
                                    });
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, root_, [this] { show_step(); });
    ticker.start(STEP_INTERVAL_MS);
    wait.exec();
    ticker.stop();
    if (QThread::currentThread() != root_->thread())
        throw Error("The forecast's outcome was handed over on the wrong thread.");
    if (!job_->done()) job_->cancel();  // the event loop was ended: the program is closing
    return job_->join();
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

// Only asks: job_ stays set until end_run(), and show_step() falls silent meanwhile so that the
// "Cancelling ..." text is not overwritten.
void CorvantisApp::cancel() {
    if (!job_) return;
    job_->cancel();
    files_->set_cancelling();
    set_status(QStringLiteral("Cancelling ..."));
}

void CorvantisApp::show_step() {
    if (!job_ || job_->cancelled()) return;
    const ProgressStep step = job_->latest();
    const std::size_t count = chosen_.size();
    // Both positions are held to the last statement: with 3 chosen, an item of 3 becomes 2, which
    // keeps the index inside chosen_ and the progress from counting past the end.
    const std::size_t at = std::min<std::size_t>(job_->item(), count - 1);
    const std::size_t done = std::min<std::size_t>(job_->turn(), count - 1);
    set_status(
        running_status(QFileInfo(chosen_[static_cast<int>(at)]).fileName(), step, done, count));
    // Reading before its measure is known: the bar shows that the window is busy.
    if (step.stage == Stage::Reading && step.fraction < 0 && count == 1)
        files_->show_busy();
    else
        files_->show_progress(run_fraction(step, done, count));
}

// Returning true stops the event here; false lets the widget handle it as usual.
bool CorvantisApp::window_event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Close:
            if (!job_) return false;
            // The window closes once the run has stopped and cleaned up after itself.
            close_pending_ = true;
            cancel();
            // A close event arrives accepted, so stopping it is not enough: it must also be
            // ignored for the window to stay open.
            event->ignore();
            return true;
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            // At this stage only the presence of URLs is tested; which of them are statements is
            // decided at the drop.
            if (job_ || !drag->mimeData()->hasUrls()) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = dropped_statements(drop->mimeData()->urls());
            if (job_ || paths.isEmpty()) return false;
            drop->acceptProposedAction();
            choose(paths);
            return true;
        }
        default:
            return false;
    }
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
        // An unset hook also throws when called, as std::function does, and ends quietly like
        // other failures.
        open(file);
    } catch (...) {
    }
}

}  // namespace corvantis

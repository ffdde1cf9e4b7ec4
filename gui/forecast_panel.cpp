// The forecast panel of the window: the file card, the results area and the four actions.
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <exception>
#include <utility>

#include "base/local_time.hpp"
#include "run/run.hpp"
#include "gui/corvantis_app.hpp"
#include "gui/dropped_files.hpp"
#include "gui/result_tiles.hpp"
#include "gui/run_status.hpp"
#include "gui/test_record.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

constexpr const char* PLACEHOLDER =
    "Select a file and click Generate Forecast to see the result here.";
constexpr const char* ISSUE_TEXT =
    "Defaults are likely if this statement is filed as it is. Review the Excel report and "
    "correct the statement before filing.";
constexpr const char* CLEAN_TEXT = "No defaults found in this statement.";
constexpr int BAR_STEPS = 1000;
// The window polls the run for its progress instead of being called by it, about twenty times a
// second.
constexpr int STEP_INTERVAL_MS = 50;

// The cast is unchecked: `area` must have a QVBoxLayout installed. All callers here pass
// `results`, whose layout therefore has to stay a vertical box.
QVBoxLayout* column_of(QWidget* area) {
    return static_cast<QVBoxLayout*>(area->layout());
}

QString header_text(const Result& result, std::string_view label) {
    return qt_text(result.header_value(label));
}

// The file dialog's filters; "*" on systems where "*.*" would hide files without a dot.
QString file_filters() {
#ifdef _WIN32
    // Qt separates the filters with ";;".
    return QStringLiteral("eTDS text file (*.txt);;All files (*.*)");
#else
    return QStringLiteral("eTDS text file (*.txt);;All files (*)");
#endif
}

// Runs a desktop action; a failure of the shell ends that action and nothing else.
template <typename Action>
void quietly(Action action) {
    try {
        action();
    } catch (...) {
    }
}

// Around the text line of the path entry: its 1-pixel border and the line edit's own 1-pixel
// margin, above and below.
constexpr int ENTRY_FRAME = 4;

}  // namespace

// Builds the card in its idle state: "Generate Forecast" off, the progress area and the tax-year
// box hidden. The widgets are kept in members because choose(), generate(), cancel() and
// _show_step() switch them later without a null check, so the card must exist before any of those
// is called. The click handlers use `root` as their context object, so they are disconnected when
// it is destroyed.
void CorvantisApp::_file_card(QWidget* parent) {
    QWidget* inner = _card(parent, QStringLiteral("1   eTDS statement file"),
                           QStringLiteral("Form 140 (26Q) / Form 144 (27Q) text file from the TDS "
                                          "utility"));
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    auto* first = new QHBoxLayout;
    first->setSpacing(0);
    src_entry = new QLineEdit(inner);
    src_entry->setObjectName(QStringLiteral("path_entry"));
    src_entry->setReadOnly(true);
    QFont entry_font(UI_FONT);
    entry_font.setPointSize(9);
    src_entry->setFont(entry_font);
    const int padding = px(4) + px(2);
    // The same padding goes into the style sheet and into the fixed height below, and the two must
    // change together or the text line no longer fits. With a font 15 pixels high and a padding of
    // 6, the entry is 15 + 2 * 6 + 4 = 31 pixels high. `arg` applies to this literal alone, so a
    // percent sign in `entry_style` is left as it is.
    src_entry->setStyleSheet(entry_style + QStringLiteral("QLineEdit { padding-top: %1px; "
                                                          "padding-bottom: %1px; }")
                                               .arg(padding));
    // As high as a line of its font with the padding around it, the line placed at the top of
    // that room (which it fills). Centred, a line of a stand-in font (Wine's, or a Windows
    // without the window's font) is placed out of sight: the entry showed no text at all.
    src_entry->setFixedHeight(QFontMetrics(entry_font).height() + 2 * padding + ENTRY_FRAME);
    src_entry->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    src_entry->setText(src);
    first->addWidget(src_entry, 1);
    first->addSpacing(px(8));
    btn_browse = _button(QStringLiteral("Browse..."), ButtonStyle::Ordinary, inner);
    btn_browse->setObjectName(QStringLiteral("btn_browse"));
    QObject::connect(btn_browse, &QPushButton::clicked, root, [this] { browse(); });
    first->addWidget(btn_browse);
    rows->addLayout(first);

    rows->addSpacing(px(12));
    auto* second = new QHBoxLayout;
    second->setSpacing(0);
    btn_run = _button(QStringLiteral("Generate Forecast"), ButtonStyle::Accent, inner);
    btn_run->setObjectName(QStringLiteral("btn_run"));
    // It stays off until choose() has a statement to run.
    btn_run->setEnabled(false);
    QObject::connect(btn_run, &QPushButton::clicked, root, [this] { generate(); });
    second->addWidget(btn_run, 0, Qt::AlignVCenter);
    second->addSpacing(px(14));
    second->addWidget(
        make_label(QStringLiteral("The Excel report is saved in the same folder as the text file."),
                   9, false, QColor(MUTED), inner),
        0, Qt::AlignVCenter);
    // The stretch takes the free width, which pushes the progress area to the right end of the
    // row.
    second->addStretch(1);

    // Only while a forecast runs: its progress and the button that stops it, at the row's end.
    run_progress = new QWidget(inner);
    run_progress->setObjectName(QStringLiteral("run_progress"));
    auto* running = new QHBoxLayout(run_progress);
    // The gap to the note is a margin inside the area, so it disappears with the area when that is
    // hidden.
    running->setContentsMargins(px(14), 0, 0, 0);
    running->setSpacing(0);
    progress_bar = new QProgressBar(run_progress);
    progress_bar->setObjectName(QStringLiteral("progress_bar"));
    progress_bar->setRange(0, BAR_STEPS);
    progress_bar->setTextVisible(false);
    progress_bar->setFixedSize(px(160), px(10));
    progress_bar->setStyleSheet(
        QStringLiteral("QProgressBar { background: %1; border: 1px solid %2; }"
                       "QProgressBar::chunk { background: %3; }")
            .arg(BG, EDGE, NAVY));
    running->addWidget(progress_bar, 0, Qt::AlignVCenter);
    running->addSpacing(px(8));
    btn_cancel = _button(QStringLiteral("Cancel"), ButtonStyle::Ordinary, run_progress);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_cancel->setCursor(Qt::ArrowCursor);  // clickable while the window shows the busy cursor
    QObject::connect(btn_cancel, &QPushButton::clicked, root, [this] { cancel(); });
    running->addWidget(btn_cancel, 0, Qt::AlignVCenter);
    second->addWidget(run_progress, 0, Qt::AlignVCenter);
    run_progress->hide();
    rows->addLayout(second);

    // Only with several statements chosen.
    tax_year_box = new QCheckBox(
        QStringLiteral("Take each deductor's quarters of a tax year together (certificate limits "
                       "and annual thresholds over the year)"),
        inner);
    tax_year_box->setObjectName(QStringLiteral("tax_year_box"));
    QFont box_font(UI_FONT);
    box_font.setPointSize(9);
    tax_year_box->setFont(box_font);
    // The space above the box is part of its own style rather than layout spacing, so no empty gap
    // is left under the row while the box is hidden.
    tax_year_box->setStyleSheet(
        QStringLiteral("QCheckBox { color: %1; margin-top: %2px; }").arg(MUTED).arg(px(10)));
    tax_year_box->hide();
    rows->addWidget(tax_year_box);
}

// Takes items from the front until takeAt() returns null for an empty layout. Spacers have no
// widget, and deleting null does nothing. Only the widget of an item is deleted, so anything
// arranged in a row or grid has to sit in a container widget, as the banner, the tiles and the
// report buttons do; the labels of a bare nested layout would stay behind. Deletion is immediate,
// so a button inside `results` must not call this from its own click handler.
void CorvantisApp::_clear_results() {
    QLayout* layout = results->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void CorvantisApp::_show_placeholder() {
    _clear_results();
    auto* label = make_label(QString::fromLatin1(PLACEHOLDER), 10, false, QColor(MUTED), results);
    label->setObjectName(QStringLiteral("placeholder"));
    label->setAlignment(Qt::AlignCenter);
    // With its size hint ignored, the text does not impose a minimum width on the window; the
    // stretch below gives it the whole area to be centred in.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    column_of(results)->addWidget(label, 1);
}

// Appends a banner at the end of `results` and clears nothing, so callers empty the area first and
// add their spacing afterwards. The kind picks the colours and is also kept as a property of the
// widget, which tells the banners apart without comparing colours.
void CorvantisApp::_banner(std::string_view kind, const QString& text) {
    const BannerKind& colours = banner_kind(kind);
    auto* banner = new QWidget(results);
    banner->setObjectName(QStringLiteral("banner"));
    banner->setProperty("kind", qt_text(colours.kind));
    paint_background(banner, QColor(colours.background));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(px(12), px(8), px(12), px(8));
    row->setSpacing(0);
    auto* label = make_label(text, 10, true, QColor(colours.text), banner);
    label->setObjectName(QStringLiteral("banner_text"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lines wrap at px(820) at most; in a narrower window they wrap at the width there is, so
    // no part of the message is cut off.
    label->setMaximumWidth(px(820));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);  // as tall as its wrapped lines at the width it gets
    label->setSizePolicy(policy);
    // The label takes nearly all the width until it reaches its maximum, and the stretch takes
    // what is left. If px(820) is 820, a row with 1200 pixels to share gives the label 820 and the
    // stretch 380, while one with 700 gives the label about 699.
    row->addWidget(label, 1000);
    row->addStretch(1);
    column_of(results)->addWidget(banner);
}

// Replaces the results area with the view of one statement, added from top to bottom. `report`
// must already be set, since the file name beside the buttons is read from it here and the buttons
// act on it when clicked.
void CorvantisApp::_show_result(const Result& result, const ReportTotals& totals) {
    _clear_results();
    QVBoxLayout* column = column_of(results);

    const StatementIdentity& id = result.identity;
    auto* deductor = make_label(qt_text(id.deductor), 12, true, QColor("#222222"), results);
    deductor->setObjectName(QStringLiteral("deductor"));
    // A long deductor name is cut at the width there is instead of widening the window; the info
    // line below follows the same rule.
    deductor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(deductor);

    const QString bar = QStringLiteral("   |   ");
    const QString info_text = QStringLiteral("TAN ") + qt_text(id.tan) + bar +
                              QStringLiteral("Form ") + qt_text(form_label(id.form)) + bar +
                              qt_text(id.quarter) + QStringLiteral(" ") +
                              qt_text(tax_year_label(id.tax_year)) + bar +
                              header_text(result, "Challans / deductee rows") +
                              QStringLiteral(" challans / deductee rows");
    auto* info = make_label(info_text, 9, false, QColor(MUTED), results);
    info->setObjectName(QStringLiteral("info_line"));
    info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(info);
    column->addSpacing(px(10));

    if (defaults_found(totals))
        _banner("issue", QString::fromLatin1(ISSUE_TEXT));
    else
        _banner("clean", QString::fromLatin1(CLEAN_TEXT));
    column->addSpacing(px(12));

    auto* grid_area = new QWidget(results);
    grid_area->setObjectName(QStringLiteral("tiles"));
    auto* grid = new QGridLayout(grid_area);
    grid->setContentsMargins(0, 0, 0, px(6));
    grid->setHorizontalSpacing(px(8));
    grid->setVerticalSpacing(px(6));
    // Equal stretch, together with the ignored width hints of the frames, keeps the four columns
    // equally wide whatever the length of a caption or value.
    for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, 1);
    for (std::size_t i = 0; i < TILES.size(); ++i) {
        const Tile& tile = TILES[i];
        // `key` is a pointer to a member of ReportTotals, so each entry of TILES names the total
        // it shows and the loop needs no case for any of them.
        const double value = totals.*tile.key;
        QFrame* frame = edged_frame(QColor(TILE_BACKGROUND), grid_area);
        frame->setObjectName(QStringLiteral("tile_%1").arg(i));
        frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* lines = new QVBoxLayout(frame);
        lines->setContentsMargins(px(10), px(6), px(10), px(6));
        lines->setSpacing(0);
        auto* caption =
            make_label(QString::fromLatin1(tile.caption), 8, false, QColor(MUTED), frame);
        caption->setObjectName(QStringLiteral("tile_caption"));
        lines->addWidget(caption);
        auto* shown = make_label(QString::fromStdString(tile_text(value, tile.decimals)), 14, true,
                                 QColor(tile_colour(value)), frame);
        shown->setObjectName(QStringLiteral("tile_value"));
        lines->addWidget(shown);
        // Tiles fill the grid row by row, four to a row: index 5 goes to row 1, column 1, both
        // counted from 0.
        grid->addWidget(frame, static_cast<int>(i / 4), static_cast<int>(i % 4));
    }
    column->addWidget(grid_area);
    column->addSpacing(px(6));

    auto* bar_area = new QWidget(results);
    bar_area->setObjectName(QStringLiteral("report_bar"));
    auto* buttons = new QHBoxLayout(bar_area);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    auto* open_file = _button(QStringLiteral("Open report"), ButtonStyle::Accent, bar_area);
    open_file->setObjectName(QStringLiteral("btn_open_report"));
    QObject::connect(open_file, &QPushButton::clicked, root, [this] { open_report(); });
    buttons->addWidget(open_file, 0, Qt::AlignVCenter);
    buttons->addSpacing(px(8));
    auto* open_dir = _button(QStringLiteral("Open folder"), ButtonStyle::Ordinary, bar_area);
    open_dir->setObjectName(QStringLiteral("btn_open_folder"));
    QObject::connect(open_dir, &QPushButton::clicked, root, [this] { open_folder(); });
    buttons->addWidget(open_dir, 0, Qt::AlignVCenter);
    buttons->addSpacing(px(14));
    const QString report_name = report ? path_to_qt(report->filename()) : QString();
    auto* name = make_label(report_name, 9, false, QColor(MUTED), bar_area);
    name->setObjectName(QStringLiteral("report_name"));
    buttons->addWidget(name, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    column->addWidget(bar_area);
    // The stretch at the end keeps the view at the top when the window is taller than its content.
    column->addStretch(1);
}

// Uses the dialog for several files when that hook is set, and otherwise wraps the single path of
// the other hook in a list, so both continue in the same way.
void CorvantisApp::browse() {
    const QString title = QStringLiteral("Select eTDS statement text file");
    QStringList picked =
        hooks.choose_files ? hooks.choose_files(root, title, last_dir, file_filters())
                           : QStringList{hooks.choose_file(root, title, last_dir, file_filters())};
    // An empty path stands for no choice. A single dialog that returns "" leaves an empty list
    // here, and the statements chosen before stay as they are.
    picked.removeAll(QString());
    if (picked.isEmpty()) return;
    choose(picked);
}

// The common entry for browsed and dropped files. It refuses to work during a run, because
// _show_step() indexes `chosen` with the run's counters and the list must not change under it. The
// paths are kept in the order given, duplicates included.
void CorvantisApp::choose(const QStringList& paths) {
    if (paths.isEmpty() || job) return;
    chosen.clear();
    for (const QString& path : paths) {
        // The path is made absolute and its "." and ".." parts are resolved as text, so it no
        // longer depends on the working directory: in /work, "in/../q1.txt" becomes
        // "/work/q1.txt".
        const QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
        chosen.push_back(QDir::toNativeSeparators(file.filePath()));
    }
    last_dir = QDir::toNativeSeparators(QFileInfo(chosen.front()).path());
    if (chosen.size() == 1) {
        set_src(chosen.front());
    } else {
        QStringList names;
        for (const QString& path : chosen) names.push_back(QFileInfo(path).fileName());
        // For two files this reads "2 statements: q1.txt; q2.txt". `src` is then a text for
        // display and not a path, which is why generate() takes its paths from `chosen`. The names
        // are added after `arg`, so a percent sign in a file name is not taken for a placeholder.
        set_src(QStringLiteral("%1 statements: ").arg(chosen.size()) +
                names.join(QStringLiteral("; ")));
    }
    // The report of an earlier choice must not be opened for the new one.
    report.reset();
    btn_run->setEnabled(true);
    tax_year_box->setVisible(chosen.size() > 1);
    _show_placeholder();
    set_status(QStringLiteral("Click Generate Forecast."));
}

// Starts the run and returns only when it has ended, while a nested event loop keeps the window
// alive. A non-null `job` marks a run in progress: it is what turns away a second run, a new
// choice, a drop or an immediate close. The worker writes to locals of this method by reference,
// so it has to be joined before they go out of scope.
void CorvantisApp::generate() {
    if (src.isEmpty() || job) return;
    // Covers a `src` that was set without choose(): that one path becomes the list.
    if (chosen.isEmpty()) chosen = QStringList{src};
    std::vector<std::filesystem::path> statements;
    for (const QString& path : chosen) statements.push_back(qt_to_path(path));
    // Hiding the box does not untick it, so a tick left from an earlier choice of several
    // statements must not count for a single one.
    const bool by_tax_year = statements.size() > 1 && tax_year_box->isChecked();
    btn_run->setEnabled(false);
    btn_browse->setEnabled(false);
    tax_year_box->setEnabled(false);
    root->setCursor(Qt::WaitCursor);
    set_status(running_status(QFileInfo(chosen.front()).fileName(), {}, 0, statements.size()));
    // An earlier run may have left the bar in its busy state, which is the range 0 to 0.
    progress_bar->setRange(0, BAR_STEPS);
    progress_bar->setValue(0);
    btn_cancel->setEnabled(true);
    run_progress->show();
    // Lets the disabled buttons and the progress area appear before the run is set up.
    QApplication::processEvents();

    // The run works on a thread of its own with copies of what it needs; it touches no widget.
    // This thread keeps handling the window's events until the run ends, then takes its
    // outcome over.
    WindowRun outcome;
    QEventLoop wait;
    // Both counters start at 0 for each run. They are atomic because the worker writes them while
    // _show_step() reads them, and shared so that the worker's copies keep them alive on their
    // own.
    job_turn = std::make_shared<std::atomic<std::size_t>>(0);
    job_statement = std::make_shared<std::atomic<std::size_t>>(0);
    job = std::make_unique<RunJob>(
        [&outcome, statements, load = hooks.load_settings, now = local_now(), turn = job_turn,
         at = job_statement, by_tax_year](Progress& progress) {
            outcome = window_run(
                statements, load, now, progress,
                [turn, at](std::size_t k, std::size_t i) {
                    *at = i;
                    *turn = k;
                },
                by_tax_year);
        },
        hooks.watch_run,
        [&wait] {
            // The loop belongs to this thread, so the quit is posted to it rather than called
            // directly. This also covers a run that ends before wait.exec() is reached: a direct
            // quit would then be lost, while the posted one waits in the queue and ends the loop
            // as soon as it starts.
            QMetaObject::invokeMethod(
                &wait, [&wait] { wait.quit(); }, Qt::QueuedConnection);
        });
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, root, [this] { _show_step(); });
    ticker.start(STEP_INTERVAL_MS);
    wait.exec();
    ticker.stop();

    if (QThread::currentThread() != root->thread())
        throw Error("The forecast's outcome was handed over on the wrong thread.");
    if (!job->finished()) job->cancel();  // the event loop was ended: the program is closing
    try {
        // Nothing reads `outcome` before the join, since until then the worker may still be
        // writing it.
        job->join();
        // `report` is set before the view is built, because _show_result() reads it. Several
        // statements have no single report, so it is cleared for them and open_report() and
        // open_folder() do nothing.
        if (outcome.single) {
            report = outcome.single->report_path;
            _show_result(outcome.single->result, outcome.single->totals);
            set_status(QStringLiteral("Report saved in the same folder as the text file."));
        } else {
            report.reset();
            _show_outcomes(outcome);
            set_status(QStringLiteral("Reports saved in the same folder as each text file."));
        }
    } catch (const Cancelled&) {
        // Caught ahead of the general exceptions, so a stopped run gets a status line and no
        // failure banner. The results area and `report` are left alone: the view of an earlier run
        // of the same choice stays usable.
        set_status(QStringLiteral("Cancelled."));
    } catch (const std::exception& e) {
        _show_failure(message_text(e.what()));
    } catch (...) {
        _show_failure(QStringLiteral("Unexpected error."));
    }
    // Must come before the close at the end. With `job` still set, the Close branch of
    // _window_event() would refuse that close as well.
    job.reset();
    run_progress->hide();
    root->unsetCursor();
    btn_run->setEnabled(true);
    btn_browse->setEnabled(true);
    tax_year_box->setEnabled(true);
    // Once the result view is shown and laid out.
    QTimer::singleShot(0, root, [this] { record_window(*this); });
    // The flag is cleared as it is read, so a close asked for during this run cannot carry over to
    // a later one.
    if (std::exchange(close_pending, false)) root->close();
}

// Only asks the run to stop; generate() goes on waiting and restores the window once it has. The
// button stays off until the next run switches it on.
void CorvantisApp::cancel() {
    if (!job) return;
    job->cancel();
    btn_cancel->setEnabled(false);
    set_status(QStringLiteral("Cancelling ..."));
}

// Called by the ticker in generate(). After a cancel it returns at once, so "Cancelling ..." is
// not overwritten by another progress text.
void CorvantisApp::_show_step() {
    if (!job || job->cancelled()) return;
    const ProgressStep step = job->latest();
    // Both counters are held to the last valid index: with three statements, a counter of 3 is
    // read as 2. This needs a `chosen` that is not empty, which generate() ensures before the run
    // starts.
    const std::size_t at = std::min<std::size_t>(*job_statement, chosen.size() - 1);
    const std::size_t done = std::min<std::size_t>(*job_turn, chosen.size() - 1);
    set_status(running_status(QFileInfo(chosen[static_cast<int>(at)]).fileName(), step, done,
                              chosen.size()));
    // Reading before its measure is known: the bar shows that the window is busy.
    if (step.stage == Stage::Reading && step.fraction < 0 && chosen.size() == 1) {
        progress_bar->setRange(0, 0);
        return;
    }
    // The range comes first because the bar may still be busy, and a value outside its range is
    // ignored.
    progress_bar->setRange(0, BAR_STEPS);
    progress_bar->setValue(
        static_cast<int>(std::lround(run_fraction(step, done, chosen.size()) * BAR_STEPS)));
}

// Returns true when the event has been dealt with here and false when it is left to the usual
// handling.
bool CorvantisApp::_window_event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Close:
            if (!job) return false;
            // The window closes once the run has stopped and cleaned up after itself.
            close_pending = true;
            cancel();
            event->ignore();
            return true;
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            // A drag is accepted for carrying URLs at all; whether there is a statement among them
            // is decided at the drop.
            if (job || !drag->mimeData()->hasUrls()) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // A drop without a usable statement is left unhandled and changes nothing in the
            // window.
            const QStringList paths = dropped_statements(drop->mimeData()->urls());
            if (job || paths.isEmpty()) return false;
            drop->acceptProposedAction();
            choose(paths);
            return true;
        }
        default:
            return false;
    }
}

// Clears `report` together with the old view, so nothing of an earlier success can be opened
// beside the failure. The banner takes the message on a line of its own under the fixed sentence.
void CorvantisApp::_show_failure(const QString& message) {
    report.reset();
    _clear_results();
    _banner("failed", QStringLiteral("Could not process this file.\n") + message);
    column_of(results)->addStretch(1);
    set_status(QStringLiteral("Processing failed."));
}

void CorvantisApp::open_report() {
    if (!report) return;
    quietly([&] { hooks.open_path(*report); });
}

void CorvantisApp::open_folder() {
    if (!report) return;
    quietly([&] { hooks.show_in_folder(*report); });
}

}  // namespace corvantis

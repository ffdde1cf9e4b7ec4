#include "gui/file_panel.hpp"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <cmath>
#include <iterator>

#include "gui/button_look.hpp"
#include "gui/px.hpp"
#include "gui/run_status.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

// Around the text line of the path entry: its 1-pixel border and the line edit's own 1-pixel
// margin, above and below.
constexpr int ENTRY_FRAME = 4;

constexpr const char* NOTE = "The Excel report is saved in the same folder as the text file.";
// "&" marks each control's Alt shortcut.
constexpr const char* TAX_YEAR_CHOICE =
    "&Tax year: take each deductor's statements together (certificate limits, annual "
    "thresholds, challan balances)";
constexpr const char* LIST_LINE = "PAN status list: %1";
constexpr const char* NO_LIST = "none";
constexpr const char* LIST_TIP =
    "PANs the list marks inoperative or invalid are forecast at the higher rate.";

// A 9 pt font in the window's face.
QFont small_font() {
    QFont font(UI_FONT);
    font.setPointSize(9);
    return font;
}

}  // namespace

FilePanel::FilePanel(double scale, QWidget* parent) : QWidget(parent), scale_(scale) {
    setObjectName(QStringLiteral("file_panel"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addLayout(path_row());
    rows->addSpacing(px(6));
    rows->addLayout(pan_status_row());
    rows->addSpacing(px(12));
    rows->addLayout(run_row());
    rows->addWidget(tax_year_box());
    set_focus_order();
}

// Tab follows the card: the path, "Browse...", the PAN status list's buttons, "Generate
// Forecast", "Cancel", the tax-year choice.
void FilePanel::set_focus_order() {
    QWidget* const order[] = {entry_, browse_, choose_list_, clear_list_, run_, cancel_, tax_year_};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

int FilePanel::px(double n) const {
    return scaled_px(n, scale_);
}

// The read-only path entry, white with an edge, and "Browse..." px(8) to its right.
QLayout* FilePanel::path_row() {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    entry_ = new QLineEdit(this);
    entry_->setObjectName(QStringLiteral("path_entry"));
    entry_->setReadOnly(true);
    entry_->setFont(small_font());
    const int padding = px(4) + px(2);
    entry_->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border: 1px solid %1; padding: %2px; }"
                       "QLineEdit:read-only { background: white; }"
                       "QLineEdit { padding-top: %3px; padding-bottom: %3px; }")
            .arg(EDGE)
            .arg(px(4))
            .arg(padding));
    // As high as a line of its font with the padding around it, the line placed at the top of
    // that room (which it fills). Centred, a line of a stand-in font (Wine's, or a Windows
    // without the window's font) is placed out of sight: the entry showed no text at all.
    entry_->setFixedHeight(QFontMetrics(entry_->font()).height() + 2 * padding + ENTRY_FRAME);
    entry_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(entry_, 1);
    row->addSpacing(px(8));
    browse_ = make_button(QStringLiteral("&Browse..."), ButtonStyle::Ordinary, scale_, this);
    browse_->setObjectName(QStringLiteral("btn_browse"));
    connect(browse_, &QPushButton::clicked, this, &FilePanel::browse_clicked);
    row->addWidget(browse_);
    return row;
}

// "Generate Forecast" (off until a statement is chosen), its note, and at the row's end the
// progress of a running forecast.
QLayout* FilePanel::run_row() {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    run_ = make_button(QStringLiteral("&Generate Forecast"), ButtonStyle::Accent, scale_, this);
    run_->setObjectName(QStringLiteral("btn_run"));
    run_->setEnabled(false);
    connect(run_, &QPushButton::clicked, this, &FilePanel::generate_clicked);
    row->addWidget(run_, 0, Qt::AlignVCenter);
    row->addSpacing(px(14));
    row->addWidget(make_label(QString::fromLatin1(NOTE), 9, false, QColor(MUTED), this), 0,
                   Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(run_progress(), 0, Qt::AlignVCenter);
    return row;
}

// The progress bar and "Cancel", hidden until a forecast runs.
QWidget* FilePanel::run_progress() {
    progress_area_ = new QWidget(this);
    progress_area_->setObjectName(QStringLiteral("run_progress"));
    auto* running = new QHBoxLayout(progress_area_);
    running->setContentsMargins(px(14), 0, 0, 0);
    running->setSpacing(0);
    bar_ = new QProgressBar(progress_area_);
    bar_->setObjectName(QStringLiteral("progress_bar"));
    bar_->setRange(0, PROGRESS_STEPS);
    bar_->setTextVisible(false);
    bar_->setFixedSize(px(160), px(10));
    bar_->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: 1px solid %2; }"
                                       "QProgressBar::chunk { background: %3; }")
                            .arg(BG, EDGE, NAVY));
    running->addWidget(bar_, 0, Qt::AlignVCenter);
    running->addSpacing(px(8));
    cancel_ = make_button(QStringLiteral("&Cancel"), ButtonStyle::Ordinary, scale_, progress_area_);
    cancel_->setObjectName(QStringLiteral("btn_cancel"));
    cancel_->setCursor(Qt::ArrowCursor);  // clickable while the window shows the busy cursor
    connect(cancel_, &QPushButton::clicked, this, &FilePanel::cancel_clicked);
    running->addWidget(cancel_, 0, Qt::AlignVCenter);
    progress_area_->hide();
    return progress_area_;
}

// The tax-year choice, off at first and shown only with several statements chosen.
QCheckBox* FilePanel::tax_year_box() {
    tax_year_ = new QCheckBox(QString::fromLatin1(TAX_YEAR_CHOICE), this);
    tax_year_->setObjectName(QStringLiteral("tax_year_box"));
    tax_year_->setFont(small_font());
    tax_year_->setStyleSheet(
        QStringLiteral("QCheckBox { color: %1; margin-top: %2px; }").arg(MUTED).arg(px(10)));
    tax_year_->hide();
    return tax_year_;
}

// "PAN status list: {name or none}" with "Choose..." and "Clear" after it.
QLayout* FilePanel::pan_status_row() {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    pan_status_ = new QLabel(this);
    pan_status_->setObjectName(QStringLiteral("pan_status_line"));
    pan_status_->setFont(small_font());
    pan_status_->setTextFormat(Qt::PlainText);
    QPalette pal = pan_status_->palette();
    pal.setColor(QPalette::WindowText, QColor(MUTED));
    pan_status_->setPalette(pal);
    row->addWidget(pan_status_, 0, Qt::AlignVCenter);
    row->addSpacing(px(10));
    choose_list_ = make_button(QStringLiteral("Ch&oose..."), ButtonStyle::Ordinary, scale_, this);
    choose_list_->setObjectName(QStringLiteral("btn_choose_pan_status"));
    choose_list_->setToolTip(QString::fromLatin1(LIST_TIP));
    connect(choose_list_, &QPushButton::clicked, this, &FilePanel::pan_status_chosen);
    row->addWidget(choose_list_, 0, Qt::AlignVCenter);
    row->addSpacing(px(8));
    clear_list_ = make_button(QStringLiteral("C&lear"), ButtonStyle::Ordinary, scale_, this);
    clear_list_->setObjectName(QStringLiteral("btn_clear_pan_status"));
    connect(clear_list_, &QPushButton::clicked, this, &FilePanel::pan_status_cleared);
    row->addWidget(clear_list_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    set_pan_status(QString());
    return row;
}

void FilePanel::set_pan_status(const QString& name, const QString& path) {
    has_list_ = !name.isEmpty();
    pan_status_->setText(
        QString::fromLatin1(LIST_LINE).arg(has_list_ ? name : QString::fromLatin1(NO_LIST)));
    pan_status_->setToolTip(has_list_ ? path : QString::fromLatin1(LIST_TIP));
    clear_list_->setEnabled(has_list_ && browse_->isEnabled());
}

void FilePanel::set_path_text(const QString& text) {
    entry_->setText(text);
}

QString FilePanel::path_text() const {
    return entry_->text();
}

void FilePanel::set_chosen(int count) {
    chosen_ = count;
    run_->setEnabled(count > 0);
    tax_year_->setVisible(count > 1);
}

bool FilePanel::by_tax_year() const {
    return chosen_ > 1 && tax_year_->isChecked();
}

void FilePanel::set_running(bool running) {
    run_->setEnabled(!running && chosen_ > 0);
    browse_->setEnabled(!running);
    tax_year_->setEnabled(!running);
    choose_list_->setEnabled(!running);
    clear_list_->setEnabled(!running && has_list_);
    bar_->setRange(0, PROGRESS_STEPS);
    bar_->setValue(0);
    cancel_->setEnabled(running);
    progress_area_->setVisible(running);
}

void FilePanel::show_progress(int steps) {
    bar_->setRange(0, PROGRESS_STEPS);
    bar_->setValue(steps);
}

void FilePanel::show_busy() {
    bar_->setRange(0, 0);
}

void FilePanel::set_cancelling() {
    cancel_->setEnabled(false);
}

}  // namespace corvantis

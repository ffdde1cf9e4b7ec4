/*
 * Shows the outcome of one statement as a column: deductor and info line, banner, tiles, an
 * interest line when there is interest, and the report bar. The constructor builds it once from
 * the result and the totals; the functions here have no way to refresh it, so another result needs
 * another widget. Whether defaults were found is decided once and sets both the look and the
 * wording of the banner. The digit grouping comes from the result, so that the tiles and the
 * interest line write amounts alike.
 */
#include "gui/single_result.hpp"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

#include "batch/statement_outcome.hpp"
#include "forecast/text_format.hpp"
#include "gui/banner.hpp"
#include "gui/button_look.hpp"
#include "gui/px.hpp"
#include "gui/result_tiles.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

constexpr const char* ISSUE_TEXT =
    "Defaults are likely if this statement is filed as it is. Review the Excel report and "
    "correct the statement before filing.";
constexpr const char* CLEAN_TEXT = "No defaults found in this statement.";
constexpr const char* INTEREST_TEXT =
    "Net payable includes Rs %1 of interest on short deduction and short payment, estimated to "
    "%2.";

// "TAN {tan}   |   Form {form}   |   {quarter} {tax year}   |   {counts} challans / deductee
// rows".
QString info_text(const Result& result) {
    // The counts are fetched from the result's header by their caption, so the text in
    // header_value must stay the same as the caption used where the header is filled.
    const StatementIdentity& id = result.identity;
    const QString bar = QStringLiteral("   |   ");
    return QStringLiteral("TAN ") + qt_text(id.tan) + bar + QStringLiteral("Form ") +
           qt_text(form_label(id.form)) + bar + qt_text(id.quarter) + QStringLiteral(" ") +
           qt_text(tax_year_label(id.tax_year)) + bar +
           qt_text(result.header_value("Challans / deductee rows")) +
           QStringLiteral(" challans / deductee rows");
}

// One tile: its caption over its value, the value red above zero and navy otherwise.
QFrame* make_tile(const Tile& tile, double value, DigitGrouping grouping, double scale,
                  QWidget* parent) {
    QFrame* frame = edged_frame(QColor(TILE_BACKGROUND), parent);
    // The width hint of the tile is ignored, so a long amount cannot widen its column and the grid
    // can keep the columns equal.
    frame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* lines = new QVBoxLayout(frame);
    lines->setContentsMargins(scaled_px(10, scale), scaled_px(6, scale), scaled_px(10, scale),
                              scaled_px(6, scale));
    lines->setSpacing(0);
    auto* caption = make_label(QString::fromLatin1(tile.caption), 8, false, QColor(MUTED), frame);
    caption->setObjectName(QStringLiteral("tile_caption"));
    lines->addWidget(caption);
    // The number of decimals belongs to the tile, so counts and amounts can share this code; the
    // colour depends on the value alone.
    auto* shown = make_label(QString::fromStdString(tile_text(value, tile.decimals, grouping)), 14,
                             true, QColor(tile_colour(value)), frame);
    shown->setObjectName(QStringLiteral("tile_value"));
    lines->addWidget(shown);
    return frame;
}

}  // namespace

SingleResult::SingleResult(const Result& result, const ReportTotals& totals,
                           const std::filesystem::path& report, double scale, QWidget* parent)
    : QWidget(parent), scale_(scale) {
    // `scale_` is set in the initialiser list because px() and the helpers called from here on
    // read it. The calls below follow the order on screen, as each appends to the end of `column`.
    setObjectName(QStringLiteral("single_result"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    add_heading(column, result);
    column->addSpacing(px(10));
    const bool found = defaults_found(totals);
    column->addWidget(make_banner(found ? "issue" : "clean",
                                  QString::fromLatin1(found ? ISSUE_TEXT : CLEAN_TEXT), scale_,
                                  this));
    column->addSpacing(px(12));
    column->addWidget(tile_grid(totals, result.grouping));
    // May add nothing; the spacing after it is added either way, so the report bar keeps its
    // distance from whatever comes last.
    add_interest_line(column, result, totals);
    column->addSpacing(px(6));
    column->addWidget(report_bar(report));
    // Takes the spare height at the bottom and so keeps the content together at the top.
    column->addStretch(1);
}

int SingleResult::px(double n) const {
    return scaled_px(n, scale_);
}

// The deductor in 12 pt bold over the info line.
void SingleResult::add_heading(QBoxLayout* column, const Result& result) {
    auto* deductor =
        make_label(qt_text(result.identity.deductor), 12, true, QColor("#222222"), this);
    deductor->setObjectName(QStringLiteral("deductor"));
    // With the width hint ignored, a long deductor name is cut off at the edge and does not force
    // the window wider. The info line is treated the same way.
    deductor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(deductor);
    auto* info = make_label(info_text(result), 9, false, QColor(MUTED), this);
    info->setObjectName(QStringLiteral("info_line"));
    info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(info);
}

// The interest on short deduction and short payment, which no tile shows but the net payable
// includes: a line under the tiles while it is above 0, so that the figures add up.
void SingleResult::add_interest_line(QBoxLayout* column, const Result& result,
                                     const ReportTotals& totals) {
    // The two kinds are shown as one sum: 120 on short deduction and 30 on short payment give a
    // line with 150.
    const double interest = totals.sd_int + totals.sp_int;
    // Written as a negated comparison so that a sum that is not a number also gives no line.
    if (!(interest > 0)) return;
    // Both placeholders are filled in one arg call, so a percent sign in the first text could not
    // be taken for the second placeholder.
    auto* line = make_label(QString::fromLatin1(INTEREST_TEXT)
                                .arg(qt_text(fmt_rupees(interest, result.grouping)),
                                     qt_text(result.header_value("Interest estimated up to"))),
                            9, false, QColor(MUTED), this);
    line->setObjectName(QStringLiteral("interest_line"));
    line->setWordWrap(true);
    column->addWidget(line);
}

// The tiles in table order, four to a row in columns that share the width.
QWidget* SingleResult::tile_grid(const ReportTotals& totals, DigitGrouping grouping) {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("tiles"));
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, px(6));
    grid->setHorizontalSpacing(px(8));
    grid->setVerticalSpacing(px(6));
    // Equal stretch for the four columns, which holds even if the last row is not full. The 4 here
    // must agree with the one that places the tiles below.
    for (int c = 0; c < 4; ++c) grid->setColumnStretch(c, 1);
    for (std::size_t i = 0; i < TILES.size(); ++i) {
        // `key` is a pointer to a member of ReportTotals, so each tile names the total it shows,
        // and a tile added to TILES needs no change here. The indexing and the dot bind before
        // `.*`, so the expression reads `totals.*(TILES[i].key)`.
        QFrame* tile = make_tile(TILES[i], totals.*TILES[i].key, grouping, scale_, area);
        tile->setObjectName(QStringLiteral("tile_%1").arg(i));
        // Fills row by row: tile 5 goes to row 1, column 1, both counted from 0.
        grid->addWidget(tile, static_cast<int>(i / 4), static_cast<int>(i % 4));
    }
    return area;
}

// "Open report", "Open folder" and the report's file name.
QWidget* SingleResult::report_bar(const std::filesystem::path& report) {
    // The path serves only to show the file name. The buttons pass on their clicks without it, so
    // whatever handles them must know the report itself.
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("report_bar"));
    auto* buttons = new QHBoxLayout(area);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    auto* open_file =
        make_button(QStringLiteral("Open &report"), ButtonStyle::Accent, scale_, area);
    open_file->setObjectName(QStringLiteral("btn_open_report"));
    connect(open_file, &QPushButton::clicked, this, &SingleResult::open_report_clicked);
    buttons->addWidget(open_file, 0, Qt::AlignVCenter);
    buttons->addSpacing(px(8));
    auto* open_dir =
        make_button(QStringLiteral("Open fol&der"), ButtonStyle::Ordinary, scale_, area);
    open_dir->setObjectName(QStringLiteral("btn_open_folder"));
    connect(open_dir, &QPushButton::clicked, this, &SingleResult::open_folder_clicked);
    buttons->addWidget(open_dir, 0, Qt::AlignVCenter);
    buttons->addSpacing(px(14));
    // Only the last part of the path is shown, without its folder.
    auto* name = make_label(path_to_qt(report.filename()), 9, false, QColor(MUTED), area);
    name->setObjectName(QStringLiteral("report_name"));
    buttons->addWidget(name, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    return area;
}

}  // namespace corvantis

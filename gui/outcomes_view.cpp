// The result of a run of several statements: one line per statement with its figures and a
// button to open its report, and the portfolio workbook of the run.
#include <QBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QScrollArea>

#include "forecast/text_format.hpp"
#include "gui/corvantis_app.hpp"
#include "gui/result_tiles.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

constexpr const char* FAILED_TEXT = "#8A1C1C";

// The order fixes the column numbers used below: 4 and 5 are the right-aligned figures, and the
// last heading is empty because its column holds the buttons.
const std::array<const char*, 8> HEADINGS{
    {"Statement", "Deductor", "TAN", "Quarter", "Net payable (Rs)", "High warnings", "Status", ""}};

// The path is decoded to a QString before it is split, so the name is cut from text and the file
// need not exist.
QString file_name_of(const std::string& utf8_path) {
    return QFileInfo(qt_text(utf8_path)).fileName();
}

}  // namespace

// Rebuilds the results area from the finished run in three parts, top to bottom: the summary, the
// scrolling table and the portfolio bar. The widgets get their parents as they are built, so Qt
// deletes them along with the area they belong to.
void CorvantisApp::_show_outcomes(const WindowRun& outcome) {
    _clear_results();
    // The cast relies on the results widget having a QVBoxLayout, which addSpacing and the stretch
    // factors below need.
    auto* column = static_cast<QVBoxLayout*>(results->layout());

    std::size_t forecast = 0;
    for (const StatementOutcome& o : outcome.outcomes) forecast += o.ok() ? 1 : 0;
    // Whatever is not ok counts as failed, so the two numbers add up to the total. Five outcomes
    // with one failure read "5 statements: 4 forecast, 1 could not be processed."; without a
    // failure the middle part is left out.
    const std::size_t failed = outcome.outcomes.size() - forecast;
    QString summary =
        QStringLiteral("%1 statements: %2 forecast").arg(outcome.outcomes.size()).arg(forecast);
    if (failed > 0) summary += QStringLiteral(", %1 could not be processed").arg(failed);
    summary += QStringLiteral(".");
    auto* heading = make_label(summary, 12, true, QColor("#222222"), results);
    heading->setObjectName(QStringLiteral("outcomes_heading"));
    // Ignoring the text's own width keeps a long summary from forcing the window wider.
    heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(heading);
    column->addSpacing(px(10));

    auto* scroll = new QScrollArea(results);
    scroll->setObjectName(QStringLiteral("outcomes_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the table follow the width of the visible area, which matters because there is no
    // horizontal scroll bar to reach anything beyond it.
    scroll->setWidgetResizable(true);
    // The lines fit the width (the deductor's name gives way); only many lines scroll.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; the scroll area takes ownership in setWidget below.
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("outcomes"));
    paint_background(table, QColor(CARD));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(px(12));
    grid->setVerticalSpacing(px(6));
    for (int c = 0; c < static_cast<int>(HEADINGS.size()); ++c)
        grid->addWidget(
            make_label(QString::fromLatin1(HEADINGS[c]), 8, false, QColor(MUTED), table), 0, c,
            c == 4 || c == 5 ? Qt::AlignRight : Qt::AlignLeft);
    // Row 0 holds the headings, so the statements start at 1.
    int row = 1;
    for (const StatementOutcome& o : outcome.outcomes) {
        auto* name = make_label(file_name_of(o.statement), 9, true, QColor(NAVY), table);
        name->setObjectName(QStringLiteral("outcome_statement"));
        // The full path, and in a run by tax year the statement's group.
        name->setToolTip(o.year_group.empty()
                             ? qt_text(o.statement)
                             : qt_text(o.statement) + QStringLiteral("\n") + qt_text(o.year_group));
        grid->addWidget(name, row, 0);
        // A failed statement has only its name and its error; its figures and report path are not
        // read.
        if (!o.ok()) {
            auto* error =
                make_label(message_text(o.error.c_str()), 9, false, QColor(FAILED_TEXT), table);
            error->setObjectName(QStringLiteral("outcome_error"));
            error->setWordWrap(true);
            // One row high and six columns wide, from column 1 (Deductor) to column 6 (Status).
            // Column 7 stays empty, as there is no report to open. A change to the headings must
            // adjust this span too.
            grid->addWidget(error, row, 1, 1, 6);
        } else {
            const QColor ink("#222222");
            // The deductor's name gives way to the figures and the button when space is short;
            // its tooltip holds it whole.
            auto* deductor = make_label(qt_text(o.identity.deductor), 9, false, ink, table);
            deductor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            // The ignored width hint would let the name shrink to nothing; this keeps at least 80
            // scaled pixels of it.
            deductor->setMinimumWidth(px(80));
            deductor->setToolTip(qt_text(o.identity.deductor));
            grid->addWidget(deductor, row, 1);
            grid->addWidget(make_label(qt_text(o.identity.tan), 9, false, ink, table), row, 2);
            grid->addWidget(make_label(qt_text(o.identity.quarter), 9, false, ink, table), row, 3);
            auto* net = make_label(qt_text(fmt_rupees(o.totals.net)), 9, true,
                                   QColor(tile_colour(o.totals.net)), table);
            net->setObjectName(QStringLiteral("outcome_net"));
            grid->addWidget(net, row, 4, Qt::AlignRight);
            auto* high = make_label(qt_text(fmt_whole(o.totals.high)), 9, true,
                                    QColor(tile_colour(o.totals.high)), table);
            grid->addWidget(high, row, 5, Qt::AlignRight);
            // The verdict and its colour come from the same flag, so they can't disagree; the
            // colour is the text colour of the matching banner kind.
            const bool found = defaults_found(o.totals);
            const BannerKind& kind = banner_kind(found ? "issue" : "clean");
            auto* status = make_label(
                found ? QStringLiteral("Defaults likely") : QStringLiteral("No defaults"), 9, true,
                QColor(kind.text), table);
            status->setObjectName(QStringLiteral("outcome_status"));
            grid->addWidget(status, row, 6);
            auto* open = _button(QStringLiteral("Open report"), ButtonStyle::Ordinary, table);
            open->setObjectName(QStringLiteral("outcome_open"));
            open->setToolTip(path_to_qt(o.report_path));
            // The click comes after this method has returned, when the outcome may be gone, so the
            // handler keeps its own copy of the path.
            const std::filesystem::path report_path = o.report_path;
            QObject::connect(open, &QPushButton::clicked, root, [this, report_path] {
                // An exception must not leave a slot and travel through Qt's event loop, so it
                // ends here.
                try {
                    hooks.open_path(report_path);
                } catch (...) {
                }
            });
            grid->addWidget(open, row, 7);
        }
        ++row;
    }
    // Column 1, the deductor, takes the spare width, so the other columns stay as wide as their
    // content needs.
    grid->setColumnStretch(1, 1);
    // After the loop row is one past the last statement, for example 4 after three statements.
    // This empty row takes the spare height and keeps the lines together at the top.
    grid->setRowStretch(row, 1);
    scroll->setWidget(table);
    // The stretch of 1 gives the table the height left over, which holds the portfolio bar at the
    // bottom.
    column->addWidget(scroll, 1);
    column->addSpacing(px(6));

    auto* bar_area = new QWidget(results);
    bar_area->setObjectName(QStringLiteral("portfolio_bar"));
    auto* buttons = new QHBoxLayout(bar_area);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    // A run without a portfolio shows the reason in place of the button and the file name.
    if (outcome.portfolio) {
        auto* open = _button(QStringLiteral("Open portfolio"), ButtonStyle::Accent, bar_area);
        open->setObjectName(QStringLiteral("btn_open_portfolio"));
        const std::filesystem::path path = *outcome.portfolio;
        QObject::connect(open, &QPushButton::clicked, root, [this, path] {
            try {
                hooks.open_path(path);
            } catch (...) {
            }
        });
        buttons->addWidget(open, 0, Qt::AlignVCenter);
        buttons->addSpacing(px(14));
        auto* name = make_label(path_to_qt(path.filename()), 9, false, QColor(MUTED), bar_area);
        name->setObjectName(QStringLiteral("portfolio_name"));
        buttons->addWidget(name, 0, Qt::AlignVCenter);
    } else {
        auto* error = make_label(QStringLiteral("The portfolio could not be written.\n") +
                                     message_text(outcome.portfolio_error.c_str()),
                                 9, false, QColor(FAILED_TEXT), bar_area);
        error->setObjectName(QStringLiteral("portfolio_error"));
        buttons->addWidget(error, 0, Qt::AlignVCenter);
    }
    // Takes up the rest of the row, so that the contents stay at the left.
    buttons->addStretch(1);
    column->addWidget(bar_area);
}

}  // namespace corvantis

#include "gui/outcomes_table.hpp"

#include <QBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <algorithm>

#include "forecast/statement_identity.hpp"
#include "forecast/text_format.hpp"
#include "gui/elided_label.hpp"
#include "gui/px.hpp"
#include "gui/result_tiles.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

constexpr const char* FAILED_TEXT = "#8A1C1C";
constexpr const char* INK = "#222222";

// The table's columns, in order; "Group" only in a run taken by tax year. The first holds the
// statement's file name over its TAN and deductor.
enum Column {
    STATEMENT,
    FORM,
    TAX_YEAR,
    QUARTER,
    GROUP,
    NET,
    HIGH,
    STATUS,
    OPEN_REPORT,
    OPEN_FOLDER,
    COLUMNS
};
const std::array<const char*, COLUMNS> HEADINGS{{"Statement\nTAN, deductor", "Form", "Tax year",
                                                 "Quarter", "Group", "Net payable\n(Rs)",
                                                 "High\nwarnings", "Status", "", ""}};
// "Group 1: Q2, 2 of 4" is shown under the heading "Group" as "1: Q2, 2 of 4".
constexpr const char* GROUP_WORD = "Group ";

// The columns of the figures, aligned to the right.
bool is_figure_column(int column) {
    return column == NET || column == HIGH;
}

// Whether the run was taken by tax year: some statement has a group.
bool by_tax_year(const RunEnd& end) {
    return std::any_of(end.outcomes.begin(), end.outcomes.end(),
                       [](const StatementOutcome& o) { return !o.year_group.empty(); });
}

// The last component of a statement's path.
QString file_name_of(const std::string& utf8_path) {
    return QFileInfo(qt_text(utf8_path)).fileName();
}

// "{n} statements: {k} forecast[, {m} could not be processed]."
QString summary_text(const RunEnd& end) {
    std::size_t forecast = 0;
    for (const StatementOutcome& o : end.outcomes) forecast += o.ok() ? 1 : 0;
    const std::size_t failed = end.outcomes.size() - forecast;
    QString text =
        QStringLiteral("%1 statements: %2 forecast").arg(end.outcomes.size()).arg(forecast);
    if (failed > 0) text += QStringLiteral(", %1 could not be processed").arg(failed);
    return text + QStringLiteral(".");
}

}  // namespace

OutcomesTable::OutcomesTable(const RunEnd& end, double scale, QWidget* parent)
    : QWidget(parent), scale_(scale) {
    setObjectName(QStringLiteral("outcomes_view"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(heading(end));
    column->addSpacing(px(10));
    column->addWidget(table(end), 1);
    column->addSpacing(px(6));
    column->addWidget(portfolio_bar(end));
}

int OutcomesTable::px(double n) const {
    return scaled_px(n, scale_);
}

// How many statements were forecast and how many failed, in 12 pt bold.
QWidget* OutcomesTable::heading(const RunEnd& end) {
    auto* heading = make_label(summary_text(end), 12, true, QColor(INK), this);
    heading->setObjectName(QStringLiteral("outcomes_heading"));
    heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return heading;
}

// The column headings and a line per statement, in a scroll area: the lines fit the width (the
// deductor's name gives way); only many lines scroll.
QWidget* OutcomesTable::table(const RunEnd& end) {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("outcomes_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* lines = new QWidget;
    lines->setObjectName(QStringLiteral("outcomes"));
    paint_background(lines, QColor(CARD));
    auto* grid = new QGridLayout(lines);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(px(10));
    grid->setVerticalSpacing(px(6));
    groups_ = by_tax_year(end);
    for (int c = 0; c < COLUMNS; ++c) {
        if (c == GROUP && !groups_) continue;
        auto* heading =
            make_label(QString::fromLatin1(HEADINGS[c]), 8, false, QColor(MUTED), lines);
        heading->setObjectName(QStringLiteral("outcome_heading"));
        grid->addWidget(heading, 0, c,
                        (is_figure_column(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom);
    }
    int row = 1;
    for (const StatementOutcome& o : end.outcomes) add_line(grid, row++, o);
    // The names give way to the figures and the buttons when space is short.
    grid->setColumnStretch(STATEMENT, 1);
    grid->setRowStretch(row, 1);
    scroll->setWidget(lines);
    return scroll;
}

// A button of a line of the table: the ordinary look with less padding, so the line keeps room
// for the names.
FlatButton* OutcomesTable::compact_button(const QString& text, QWidget* parent) {
    return new FlatButton(text, ButtonStyle::Ordinary, px(6), px(2), parent);
}

// A label of the table that shortens a long text with "…", the whole text in its tooltip.
ElidedLabel* OutcomesTable::name_label(const QString& text, bool bold, const QColor& colour,
                                       QWidget* parent) {
    auto* label = new ElidedLabel(text, parent);
    style_label(label, 9, bold, colour);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(px(60));
    return label;
}

// A statement's file name (its full path and tax-year group in the tooltip) over its TAN and
// deductor, then its error or its figures.
void OutcomesTable::add_line(QGridLayout* grid, int row, const StatementOutcome& o) {
    auto* who = new QWidget(grid->parentWidget());
    who->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* two_lines = new QVBoxLayout(who);
    two_lines->setContentsMargins(0, 0, 0, 0);
    two_lines->setSpacing(0);
    auto* name = name_label(file_name_of(o.statement), true, QColor(NAVY), who);
    name->setObjectName(QStringLiteral("outcome_statement"));
    name->setToolTip(o.year_group.empty()
                         ? qt_text(o.statement)
                         : qt_text(o.statement) + QStringLiteral("\n") + qt_text(o.year_group));
    two_lines->addWidget(name);
    if (o.ok()) {
        // The TAN whole, the deductor's name giving way.
        auto* second = new QHBoxLayout;
        second->setSpacing(px(6));
        auto* tan = make_label(qt_text(o.identity.tan), 8, false, QColor(MUTED), who);
        tan->setObjectName(QStringLiteral("outcome_tan"));
        second->addWidget(tan);
        auto* deductor = name_label(qt_text(o.identity.deductor), false, QColor(MUTED), who);
        deductor->setObjectName(QStringLiteral("outcome_deductor"));
        style_label(deductor, 8, false, QColor(MUTED));
        second->addWidget(deductor, 1);
        two_lines->addLayout(second);
    }
    grid->addWidget(who, row, STATEMENT);
    if (o.ok())
        add_figures(grid, row, o);
    else
        add_error(grid, row, o);
}

// The error of a statement that failed, across the figures' columns.
void OutcomesTable::add_error(QGridLayout* grid, int row, const StatementOutcome& o) {
    auto* error = make_label(message_text(o.error.c_str()), 9, false, QColor(FAILED_TEXT),
                             grid->parentWidget());
    error->setObjectName(QStringLiteral("outcome_error"));
    error->setWordWrap(true);
    grid->addWidget(error, row, FORM, 1, STATUS - FORM + 1);
}

// Form, tax year, quarter, the tax-year group, net payable, High warnings, the verdict, "Open
// report" and "Open folder".
void OutcomesTable::add_figures(QGridLayout* grid, int row, const StatementOutcome& o) {
    QWidget* lines = grid->parentWidget();
    const QColor ink(INK);
    const auto add_text = [&](Column column, const std::string& text, const char* name) {
        auto* label = make_label(qt_text(text), 9, false, ink, lines);
        label->setObjectName(QString::fromLatin1(name));
        grid->addWidget(label, row, column);
    };
    add_text(FORM, form_label(o.identity.form), "outcome_form");
    add_text(TAX_YEAR, tax_year_label(o.identity.tax_year), "outcome_tax_year");
    add_text(QUARTER, o.identity.quarter, "outcome_quarter");
    if (groups_) {
        std::string_view group = o.year_group;
        if (group.starts_with(GROUP_WORD)) group.remove_prefix(std::string_view(GROUP_WORD).size());
        add_text(GROUP, std::string(group), "outcome_group");
    }
    auto* net = make_label(qt_text(fmt_rupees(o.totals.net, o.grouping)), 9, true,
                           QColor(tile_colour(o.totals.net)), lines);
    net->setObjectName(QStringLiteral("outcome_net"));
    grid->addWidget(net, row, NET, Qt::AlignRight);
    grid->addWidget(make_label(qt_text(fmt_whole(o.totals.high)), 9, true,
                               QColor(tile_colour(o.totals.high)), lines),
                    row, HIGH, Qt::AlignRight);
    const bool found = defaults_found(o.totals);
    auto* status =
        make_label(found ? QStringLiteral("Defaults likely") : QStringLiteral("No defaults"), 9,
                   true, QColor(banner_kind(found ? "issue" : "clean").text), lines);
    status->setObjectName(QStringLiteral("outcome_status"));
    grid->addWidget(status, row, STATUS);
    // No Alt letters on the rows' buttons: every row would have the same two, and Alt+letter
    // then moves between them instead of pressing one.
    auto* open = compact_button(QStringLiteral("Open report"), lines);
    open->setObjectName(QStringLiteral("outcome_open"));
    open->setToolTip(path_to_qt(o.report_path));
    connect(open, &QPushButton::clicked, this,
            [this, file = o.report_path] { emit open_clicked(file); });
    grid->addWidget(open, row, OPEN_REPORT);
    auto* folder = compact_button(QStringLiteral("Open folder"), lines);
    folder->setObjectName(QStringLiteral("outcome_open_folder"));
    folder->setToolTip(path_to_qt(o.report_path.parent_path()));
    connect(folder, &QPushButton::clicked, this,
            [this, file = o.report_path] { emit show_in_folder_clicked(file); });
    grid->addWidget(folder, row, OPEN_FOLDER);
}

// "Open portfolio" and its file name, or why the portfolio could not be written.
QWidget* OutcomesTable::portfolio_bar(const RunEnd& end) {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("portfolio_bar"));
    auto* buttons = new QHBoxLayout(area);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    if (end.portfolio) {
        auto* open =
            make_button(QStringLiteral("Open &portfolio"), ButtonStyle::Accent, scale_, area);
        connect(open, &QPushButton::clicked, this,
                [this, file = *end.portfolio] { emit open_clicked(file); });
        open->setObjectName(QStringLiteral("btn_open_portfolio"));
        buttons->addWidget(open, 0, Qt::AlignVCenter);
        buttons->addSpacing(px(14));
        auto* name =
            make_label(path_to_qt(end.portfolio->filename()), 9, false, QColor(MUTED), area);
        name->setObjectName(QStringLiteral("portfolio_name"));
        buttons->addWidget(name, 0, Qt::AlignVCenter);
    } else {
        auto* error = make_label(QStringLiteral("The portfolio could not be written.\n") +
                                     message_text(end.portfolio_error.c_str()),
                                 9, false, QColor(FAILED_TEXT), area);
        error->setObjectName(QStringLiteral("portfolio_error"));
        buttons->addWidget(error, 0, Qt::AlignVCenter);
    }
    buttons->addStretch(1);
    return area;
}

}  // namespace corvantis

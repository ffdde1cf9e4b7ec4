#include "batch/portfolio_overview.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/error.hpp"
#include "report/cell_refs.hpp"
#include "report/cells.hpp"
#include "report/style_table.hpp"
#include "report/title.hpp"

namespace corvantis {

namespace {

// The rows of the sheet, zero-based, below the two title lines: the list's title, its column
// headers and its first statement.
constexpr lxw_row_t LIST_TITLE_ROW = 3;
constexpr lxw_row_t LIST_HEADER_ROW = 4;
constexpr lxw_row_t FIRST_LIST_ROW = 5;

// The columns of the list: a statement's rank, its path and deductor, its net payable, and the
// row of the sheet Portfolio it stands in, which the look-ups of its path and deductor read.
enum ListColumn : lxw_col_t { RANK, STATEMENT, DEDUCTOR, NET, ROW, LIST_COLUMNS };
constexpr std::array<double, LIST_COLUMNS> LIST_WIDTHS{6, 40, 30, 16, 10};
constexpr std::array<std::string_view, LIST_COLUMNS> LIST_FORMATS{"", "", "", AMT, ""};
constexpr std::array<std::string_view, LIST_COLUMNS> LIST_HEADERS{
    "Rank", "Statement", "Deductor", "Net payable, rounded to Rs 10", "Portfolio row"};

// Where the charts stand and how large they are (the library's default chart, 480 by 288
// pixels, scaled).
constexpr lxw_col_t CHART_COL = 6;  // G
constexpr lxw_row_t LARGEST_CHART_ROW = LIST_TITLE_ROW;
constexpr lxw_row_t DEFAULTS_CHART_ROW = LARGEST_CHART_ROW + 30;
constexpr double CHART_X_SCALE = 1.6;
constexpr double LARGEST_Y_SCALE = 2.0;
constexpr double DEFAULTS_Y_SCALE = 1.3;

// The columns of the portfolio's defaults by kind: one range of the sheet Portfolio, from the
// first to the last (the ids are in the columns' order).
constexpr PortfolioColumnId FIRST_DEFAULT = PortfolioColumnId::ShortDeduction;
constexpr PortfolioColumnId LAST_DEFAULT = PortfolioColumnId::LateFilingFee;

constexpr std::uint32_t BAR_COLOUR = HDR_FILL;
constexpr std::uint16_t BAR_GAP = 60;  // percent of a bar's width between two bars

// The net payable of a forecast statement, as the portfolio's column gives it.
double net_payable(const StatementOutcome& outcome) {
    static const PortfolioColumn& column = all_portfolio_columns()[portfolio_column(
        all_portfolio_columns(), PortfolioColumnId::NetPayable)];
    return std::get<double>(column.value(outcome));
}

// One column of the sheet Portfolio from its first row to its last statement: INDEX of it by a
// sheet row number gives that row's cell.
std::string column_from_top(const PortfolioPlace& place, PortfolioColumnId id) {
    const auto col = static_cast<lxw_col_t>(portfolio_column(*place.columns, id));
    return sheet_range_ref(PORTFOLIO_SHEET, 0, col, place.last_row, col);
}

// The formulas of the list's line `k` (zero-based) at sheet row `row`. The net payable is the
// k-th largest; its row is the first that holds it, or, when the line above holds the same
// amount, the next that holds it below that line's row.
struct LineFormulas {
    std::string net, row, statement, deductor;
};

LineFormulas line_formulas(const PortfolioPlace& place, std::size_t k, lxw_row_t row) {
    const auto net_col =
        static_cast<lxw_col_t>(portfolio_column(*place.columns, PortfolioColumnId::NetPayable));
    const std::string nets =
        sheet_range_ref(PORTFOLIO_SHEET, place.first_row, net_col, place.last_row, net_col);
    const std::string net = cell_ref(row, NET);
    const std::string first_holding =
        "MATCH(" + net + "," + nets + ",0)+" + std::to_string(place.first_row);
    LineFormulas f;
    f.net = "=LARGE(" + nets + "," + cell_ref(row, RANK) + ")";
    if (k == 0) {
        f.row = "=" + first_holding;
    } else {
        const std::string above = cell_ref(row - 1, NET);
        const std::string above_row = cell_ref(row - 1, ROW);
        f.row = "=IF(" + net + "=" + above + "," + above_row + "+MATCH(" + net + ",INDEX(" +
                column_from_top(place, PortfolioColumnId::NetPayable) + "," + above_row +
                "+1):" + sheet_cell_ref(PORTFOLIO_SHEET, place.last_row, net_col) + ",0)," +
                first_holding + ")";
    }
    const std::string this_row = cell_ref(row, ROW);
    f.statement =
        "=INDEX(" + column_from_top(place, PortfolioColumnId::Statement) + "," + this_row + ")";
    f.deductor =
        "=INDEX(" + column_from_top(place, PortfolioColumnId::Deductor) + "," + this_row + ")";
    return f;
}

// Adds a chart of one series, bars in the navy of the headers with their amounts on them, and
// no legend.
lxw_chart* one_series_chart(lxw_workbook* workbook, std::uint8_t type, const std::string& title,
                            const std::string& categories, const std::string& values) {
    lxw_chart* chart = workbook_add_chart(workbook, type);
    if (chart == nullptr) throw Error("Could not add a chart to the portfolio.");
    lxw_chart_series* series = chart_add_series(chart, categories.c_str(), values.c_str());
    lxw_chart_fill fill{};
    fill.color = BAR_COLOUR;
    chart_series_set_fill(series, &fill);
    chart_series_set_labels(series);
    chart_series_set_labels_num_format(series, "#,##0");
    chart_set_series_gap(chart, BAR_GAP);
    chart_title_set_name(chart, title.c_str());
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    return chart;
}

void insert_chart(lxw_worksheet* ws, lxw_row_t row, lxw_chart* chart, double y_scale,
                  std::string description) {
    lxw_chart_options options{};
    options.x_scale = CHART_X_SCALE;
    options.y_scale = y_scale;
    options.description = description.data();
    check(worksheet_insert_chart_opt(ws, row, CHART_COL, chart, &options), "chart");
}

}  // namespace

std::vector<std::size_t> largest_net_payables(const std::vector<StatementOutcome>& outcomes) {
    std::vector<std::size_t> forecast;
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        if (outcomes[i].ok()) forecast.push_back(i);
    std::stable_sort(forecast.begin(), forecast.end(), [&](std::size_t a, std::size_t b) {
        return net_payable(outcomes[a]) > net_payable(outcomes[b]);
    });
    if (forecast.size() > OVERVIEW_TOP) forecast.resize(OVERVIEW_TOP);
    return forecast;
}

void overview_sheet(lxw_workbook* workbook, lxw_worksheet* ws, Styles& styles,
                    const std::vector<StatementOutcome>& outcomes, const PortfolioPlace& place) {
    title(styles, ws, "Corvantis - Portfolio at a glance",
          "Every figure and chart here is taken from the sheet Portfolio by formula and follows "
          "its edits.");
    CellStyle heading;
    heading.size = 10;
    heading.bold = true;
    lxw_format* heading_format = styles.format(heading);
    std::string scratch;
    worksheet_set_landscape(ws);
    worksheet_fit_to_pages(ws, 1, 0);
    worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);

    const std::vector<std::size_t> largest = largest_net_payables(outcomes);
    const std::size_t forecast = static_cast<std::size_t>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) { return o.ok(); }));
    if (largest.empty()) {
        write_text(ws, LIST_TITLE_ROW, 0, "No statement was forecast: there is nothing to chart.",
                   heading_format, scratch);
        return;
    }
    const bool all = largest.size() == forecast;
    write_text(ws, LIST_TITLE_ROW, 0,
               all ? "Net payable by statement, the largest first"
                   : "Net payable by statement: the " + std::to_string(largest.size()) +
                         " largest of " + std::to_string(forecast) + " statements forecast",
               heading_format, scratch);

    // The list, every cell a formula over the sheet Portfolio but the rank.
    const TableStyle table = style_table(styles, ws, LIST_HEADER_ROW, LIST_WIDTHS, LIST_FORMATS);
    for (lxw_col_t c = 0; c < LIST_COLUMNS; ++c)
        write_text(ws, LIST_HEADER_ROW, c, LIST_HEADERS[c], table.header, scratch);
    for (std::size_t k = 0; k < largest.size(); ++k) {
        const StatementOutcome& o = outcomes[largest[k]];
        const auto row = static_cast<lxw_row_t>(FIRST_LIST_ROW + k);
        const LineFormulas f = line_formulas(place, k, row);
        const auto cell = [&](lxw_col_t col) { return table.cell(col, false, false); };
        write_number(ws, row, RANK, static_cast<double>(k + 1), cell(RANK));
        write_text_formula(ws, row, STATEMENT, f.statement, cell(STATEMENT), o.statement, scratch);
        write_text_formula(ws, row, DEDUCTOR, f.deductor, cell(DEDUCTOR), o.identity.deductor,
                           scratch);
        write_formula(ws, row, NET, f.net, cell(NET), net_payable(o));
        write_formula(ws, row, ROW, f.row, cell(ROW),
                      static_cast<double>(place.first_row + largest[k] + 1));
    }

    // The net payables listed, as bars from the largest down.
    const auto last_listed = static_cast<lxw_row_t>(FIRST_LIST_ROW + largest.size() - 1);
    lxw_chart* nets = one_series_chart(
        workbook, LXW_CHART_BAR,
        all ? "Net payable by statement (Rs)"
            : "The " + std::to_string(largest.size()) + " largest net payables (Rs)",
        sheet_range_ref(OVERVIEW_SHEET, FIRST_LIST_ROW, STATEMENT, last_listed, STATEMENT),
        sheet_range_ref(OVERVIEW_SHEET, FIRST_LIST_ROW, NET, last_listed, NET));
    // A bar chart's categories stand on its y axis: reversed, the largest is at the top, and
    // the amounts' axis crosses it at its last category, at the bottom.
    chart_axis_set_reverse(nets->y_axis);
    chart_axis_set_crossing_max(nets->y_axis);
    chart_axis_set_num_format(nets->x_axis, "#,##0");
    insert_chart(ws, LARGEST_CHART_ROW, nets, LARGEST_Y_SCALE,
                 "Bar chart of the net payable of the statements listed beside it");

    // The portfolio's total of each kind of default, from the total row of the sheet Portfolio.
    const auto first = static_cast<lxw_col_t>(portfolio_column(*place.columns, FIRST_DEFAULT));
    const auto last = static_cast<lxw_col_t>(portfolio_column(*place.columns, LAST_DEFAULT));
    lxw_chart* kinds = one_series_chart(
        workbook, LXW_CHART_COLUMN, "Defaults of the portfolio by kind (Rs)",
        sheet_range_ref(PORTFOLIO_SHEET, place.header_row, first, place.header_row, last),
        sheet_range_ref(PORTFOLIO_SHEET, place.total_row, first, place.total_row, last));
    chart_axis_set_num_format(kinds->y_axis, "#,##0");
    insert_chart(ws, DEFAULTS_CHART_ROW, kinds, DEFAULTS_Y_SCALE,
                 "Column chart of the portfolio's total of each kind of default");
}

}  // namespace corvantis

// The portfolio's first sheet, "Overview": the statements with the largest net payable, listed
// and charted, and the portfolio's defaults by kind charted. Every figure and both charts refer
// to the sheet "Portfolio" by formula, so they follow edits made there.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <xlsxwriter.h>

#include "batch/portfolio_columns.hpp"
#include "batch/statement_outcome.hpp"
#include "report/styles.hpp"

namespace corvantis {

inline constexpr std::string_view OVERVIEW_SHEET = "Overview";
inline constexpr std::string_view PORTFOLIO_SHEET = "Portfolio";

// The most statements the Overview lists and charts.
inline constexpr std::size_t OVERVIEW_TOP = 20;

// Where the table of the sheet "Portfolio" stands (zero-based rows): its column headers, its
// first and last statement rows, and its total row.
struct PortfolioPlace {
    const std::vector<PortfolioColumn>* columns = nullptr;
    lxw_row_t header_row = 0;
    lxw_row_t first_row = 0;
    lxw_row_t last_row = 0;
    lxw_row_t total_row = 0;
};

// The outcomes, by index, of the statements with the largest net payable, largest first; of
// equal ones the earlier in the run first. At most OVERVIEW_TOP; none that failed.
std::vector<std::size_t> largest_net_payables(const std::vector<StatementOutcome>& outcomes);

// Fills the (empty) sheet `ws` of `workbook` as the Overview of the portfolio of `outcomes`,
// whose table stands at `place`. The formulas' cached results are the figures of `outcomes`.
void overview_sheet(lxw_workbook* workbook, lxw_worksheet* ws, Styles& styles,
                    const std::vector<StatementOutcome>& outcomes, const PortfolioPlace& place);

}  // namespace corvantis

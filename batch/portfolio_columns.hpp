// The table of the portfolio's columns: for every column its id, header, width, what kind of
// figure it holds, the value an outcome gives, what a failed statement's row shows in it, and
// its key in the JSON lines where these carry the same field. The portfolio sheet, its
// Overview, the JSON lines and the tests read this one table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/statement_outcome.hpp"

namespace corvantis {

enum class PortfolioColumnId : std::uint8_t {
    Statement,
    Deductor,
    Tan,
    Form,
    TaxYear,
    Quarter,
    DeducteeRows,
    ShortDeduction,
    ShortDeductionInterest,
    ShortPayment,
    ShortPaymentInterest,
    LateDeductionInterest,
    LatePaymentInterest,
    LateFilingFee,
    NetPayable,
    PanErrorRows,
    PanStatusRows,
    ChallanBalanceUsed,
    HighWarnings,
    MediumWarnings,
    LowWarnings,
    InfoWarnings,
    Status,
    Report,
    TaxYearGroup,
};

// What a column holds: a text, a number of things, an amount in rupees, or the link to the
// statement's report (its text the report's file name).
enum class PortfolioKind : std::uint8_t { Text, Count, Amount, Link };

// What a failed statement's row shows in a column.
enum class WhenFailed : std::uint8_t {
    Blank,  // nothing
    Value,  // the column's value, as for a forecast statement
    Error,  // the error that stopped the statement, wrapped
};

// A cell of the portfolio: empty, a figure or a text.
using PortfolioValue = std::variant<std::monostate, double, std::string>;

struct PortfolioColumn {
    PortfolioColumnId id;
    std::string_view header;
    double width;  // characters
    PortfolioKind kind;
    PortfolioValue (*value)(const StatementOutcome&);
    WhenFailed when_failed = WhenFailed::Blank;
    // Where a forecast statement's JSON line carries it, as a JSON pointer ("/tan",
    // "/warnings/high"). Empty: the JSON lines do not carry it among the figures.
    std::string_view json_key = {};
    // A column of some runs only: it is in the portfolio when this holds for a statement of the
    // run, and in a JSON line when it holds for the line's statement. Null: always.
    bool (*present)(const StatementOutcome&) = nullptr;
};

// The columns of a run's portfolio, in order: the PAN status list's column only in a run with
// a list, the challan balance used by other statements only when a statement of the run was
// forecast with its deductor's other statements, the Tax-year group column only when a
// statement of the run belongs to a group.
std::vector<PortfolioColumn> portfolio_columns(const std::vector<StatementOutcome>& outcomes);

// Every column a portfolio may have, in order.
std::span<const PortfolioColumn> all_portfolio_columns();

// The zero-based place of column `id` among `columns`; fails when it is not there.
std::size_t portfolio_column(std::span<const PortfolioColumn> columns, PortfolioColumnId id);

// What the row of `outcome` shows in `column`.
PortfolioValue shown_value(const PortfolioColumn& column, const StatementOutcome& outcome);

}  // namespace corvantis

/*
 * Keeps one compile-time table in which each column carries the function that reads its cell from
 * a statement's outcome, and answers lookups over that table. portfolio_columns narrows it to the
 * columns a run needs by putting each presence test to the outcomes. portfolio_column then finds
 * an id's place in whichever selection the caller holds, and shown_value turns one column and one
 * outcome into a cell. Nothing here changes after compilation, so the functions share only
 * constant data.
 */
#include "batch/portfolio_columns.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "base/utf8_path.hpp"

namespace corvantis {

namespace {

using Id = PortfolioColumnId;
using Kind = PortfolioKind;
using Outcome = StatementOutcome;

// The value getter of a figure of the outcome's totals.
template <double ReportTotals::*Field>
PortfolioValue total(const Outcome& o) {
    // The field is a template argument, so each use is a plain function that fits the table's
    // function pointer; only fields of type double can be named.
    return o.totals.*Field;
}

// The value getter of the outcome's warnings of one severity, counted.
template <Severity Level>
PortfolioValue warnings(const Outcome& o) {
    // The severity's numeric value is the index, so the enum and the warnings array must keep the
    // same order. The cast is needed because a portfolio value holds no integer.
    return static_cast<double>(o.warnings[static_cast<std::size_t>(Level)]);
}

// The presence tests of the columns of some runs only.
bool with_pan_status(const Outcome& o) {
    // run_statements sets this on failed outcomes too, so the column appears even when every
    // statement of the run failed.
    return o.pan_status_given;
}
bool with_deposit_pool(const Outcome& o) {
    return o.deposits_pooled;
}
bool in_year_group(const Outcome& o) {
    return !o.year_group.empty();
}

// The getters capture nothing, which lets them convert to function pointers. Report leaves
// when_failed at its default, Blank, so a failed statement's row has no link.
constexpr std::array<PortfolioColumn, 25> COLUMNS{{
    {Id::Statement, "Statement", 40, Kind::Text,
     [](const Outcome& o) -> PortfolioValue { return o.statement; }, WhenFailed::Value},
    {Id::Deductor, "Deductor", 30, Kind::Text,
     [](const Outcome& o) -> PortfolioValue { return o.identity.deductor; }, WhenFailed::Blank,
     "/deductor"},
    {Id::Tan, "TAN", 12, Kind::Text,
     [](const Outcome& o) -> PortfolioValue { return o.identity.tan; }, WhenFailed::Blank, "/tan"},
    {Id::Form, "Form", 11, Kind::Text,
     [](const Outcome& o) -> PortfolioValue { return form_label(o.identity.form); },
     WhenFailed::Blank, "/form"},
    {Id::TaxYear, "Tax year", 9, Kind::Text,
     [](const Outcome& o) -> PortfolioValue { return tax_year_label(o.identity.tax_year); },
     WhenFailed::Blank, "/tax_year"},
    {Id::Quarter, "Quarter", 8, Kind::Text,
     [](const Outcome& o) -> PortfolioValue { return o.identity.quarter; }, WhenFailed::Blank,
     "/quarter"},
    {Id::DeducteeRows, "Deductee rows", 10, Kind::Count,
     [](const Outcome& o) -> PortfolioValue { return static_cast<double>(o.deductee_rows); },
     WhenFailed::Blank, "/deductee_rows"},
    {Id::ShortDeduction, "Short deduction (Rs)", 14, Kind::Amount, total<&ReportTotals::sd>,
     WhenFailed::Blank, "/short_deduction"},
    {Id::ShortDeductionInterest, "Interest on short deduction (Rs)", 14, Kind::Amount,
     total<&ReportTotals::sd_int>, WhenFailed::Blank, "/short_deduction_interest"},
    {Id::ShortPayment, "Short payment (Rs)", 14, Kind::Amount, total<&ReportTotals::sp>,
     WhenFailed::Blank, "/short_payment"},
    {Id::ShortPaymentInterest, "Interest on short payment (Rs)", 14, Kind::Amount,
     total<&ReportTotals::sp_int>, WhenFailed::Blank, "/short_payment_interest"},
    {Id::LateDeductionInterest, "Interest on late deduction (Rs)", 14, Kind::Amount,
     total<&ReportTotals::ld>, WhenFailed::Blank, "/late_deduction_interest"},
    {Id::LatePaymentInterest, "Interest on late payment (Rs)", 14, Kind::Amount,
     total<&ReportTotals::lp>, WhenFailed::Blank, "/late_payment_interest"},
    {Id::LateFilingFee, "Late filing fee (Rs)", 12, Kind::Amount, total<&ReportTotals::fee>,
     WhenFailed::Blank, "/late_filing_fee"},
    {Id::NetPayable, "Net payable, rounded to Rs 10", 14, Kind::Amount, total<&ReportTotals::net>,
     WhenFailed::Blank, "/net_payable"},
    {Id::PanErrorRows, "PAN error rows", 9, Kind::Count, total<&ReportTotals::pan>,
     WhenFailed::Blank, "/pan_error_rows"},
    // Only in a run with a PAN status list: the rows it made PAN errors.
    {Id::PanStatusRows, "PAN errors by PAN status list", 11, Kind::Count,
     [](const Outcome& o) -> PortfolioValue { return static_cast<double>(o.pan_status_rows); },
     WhenFailed::Blank, "/pan_status_rows", with_pan_status},
    // Only in a run taken by tax year: what the deductor's earlier statements drew on the
    // statement's deposits.
    {Id::ChallanBalanceUsed, "Challan balance used by earlier statements (Rs)", 14, Kind::Amount,
     [](const Outcome& o) -> PortfolioValue {
         // Empty rather than 0, which would read as a pooled statement on whose deposits nothing
         // was drawn.
         if (!o.deposits_pooled) return {};  // a statement of the run taken alone
         return o.challan_balance_used;
     },
     WhenFailed::Blank, "/challan_balance_used", with_deposit_pool},
    {Id::HighWarnings, "High warnings", 9, Kind::Count, warnings<Severity::High>, WhenFailed::Blank,
     "/warnings/high"},
    {Id::MediumWarnings, "Medium warnings", 9, Kind::Count, warnings<Severity::Medium>,
     WhenFailed::Blank, "/warnings/medium"},
    {Id::LowWarnings, "Low warnings", 9, Kind::Count, warnings<Severity::Low>, WhenFailed::Blank,
     "/warnings/low"},
    {Id::InfoWarnings, "Info warnings", 9, Kind::Count, warnings<Severity::Info>, WhenFailed::Blank,
     "/warnings/info"},
    {Id::Status, "Status", 30, Kind::Text,
     [](const Outcome&) -> PortfolioValue { return std::string("OK"); }, WhenFailed::Error,
     "/status"},
    {Id::Report, "Report", 40, Kind::Link,
     [](const Outcome& o) -> PortfolioValue { return utf8_of_path(o.report_path.filename()); }},
    // In a run taken by tax year, the last column marks each statement's group.
    {Id::TaxYearGroup, "Tax-year group", 28, Kind::Text,
     [](const Outcome& o) -> PortfolioValue { return o.year_group; }, WhenFailed::Value, "",
     in_year_group},
}};

// The columns are listed in the order of their ids, so that an id is its column's place.
constexpr bool in_id_order() {
    // With Tan (2) and Form (3) swapped, place 2 would hold id 3 and the build would stop.
    for (std::size_t c = 0; c < COLUMNS.size(); ++c)
        if (static_cast<std::size_t>(COLUMNS[c].id) != c) return false;
    return true;
}
static_assert(in_id_order());
// Being last, this optional column shifts no other when it is left out.
static_assert(COLUMNS.back().id == Id::TaxYearGroup, "the group column comes last");

}  // namespace

std::span<const PortfolioColumn> all_portfolio_columns() {
    // The span points at static storage, so references into it, such as the one the Overview
    // keeps, stay valid.
    return COLUMNS;
}

std::vector<PortfolioColumn> portfolio_columns(const std::vector<StatementOutcome>& outcomes) {
    std::vector<PortfolioColumn> columns;
    // One matching outcome brings the column in for the whole run. With no outcomes any_of is
    // false, leaving the 22 columns that have no test.
    for (const PortfolioColumn& column : COLUMNS)
        if (column.present == nullptr ||
            std::any_of(outcomes.begin(), outcomes.end(), column.present))
            columns.push_back(column);
    return columns;
}

std::size_t portfolio_column(std::span<const PortfolioColumn> columns, PortfolioColumnId id) {
    // Searched, since an id equals its place only in the full table: High warnings is 18 there,
    // but 16 in a run without the PAN status and challan balance columns.
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].id == id) return c;
    throw std::logic_error("the portfolio has no such column");
}

PortfolioValue shown_value(const PortfolioColumn& column, const StatementOutcome& outcome) {
    // when_failed plays no part for a forecast statement, so its Status comes from the getter as
    // "OK".
    if (outcome.ok()) return column.value(outcome);
    switch (column.when_failed) {
        // The getter is not called, so a failed outcome's totals never appear as figures.
        case WhenFailed::Blank:
            return {};
        case WhenFailed::Value:
            return column.value(outcome);
        case WhenFailed::Error:
            return outcome.error;
    }
    // Reached only if when_failed holds none of the three values; without it the function could
    // end without returning.
    return {};
}

}  // namespace corvantis

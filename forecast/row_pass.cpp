#include "forecast/row_pass.hpp"

#include <cmath>

#include "base/huge_pages.hpp"
#include "forecast/dates.hpp"
#include "forecast/money.hpp"
#include "forecast/rate_assessment.hpp"
#include "forecast/tax_year_figures.hpp"
#include "forecast/text_format.hpp"

namespace corvantis {

namespace {

// A row date that cannot be read, and a payment date outside the quarter.
void date_checks(const DeducteeRow& row, const EngineValues& values, Result& result) {
    if (!row.pay_date || (!row.ded_date && row.tds > 0)) {
        warn_on_row(result, Severity::High, "Dates", row,
                    "Invalid date (payment '" + std::string(row.pay_raw()) + "', deduction '" +
                        std::string(row.ded_raw()) + "')",
                    "Correct the date");
    }
    if (row.pay_date && values.q_start &&
        (*row.pay_date < *values.q_start || *row.pay_date > *values.q_end)) {
        warn_on_row(
            result, Severity::Medium, "Dates", row,
            "Payment/credit date " + fmt_date(*row.pay_date) + " is outside " + values.quarter,
            "Check the quarter / date");
    }
}

// TDS beyond the amount paid, and TDS deducted that differs from TDS deposited.
void amount_checks(const DeducteeRow& row, Result& result) {
    if (row.amount > 0 && row.tds > row.amount) {
        warn_on_row(result, Severity::High, "Amount", row, "TDS is more than the amount paid",
                    "Correct amount / TDS");
    }
    if (std::abs(row.tds - row.deposited) > 0.004) {
        warn_on_row(result, Severity::Medium, "Amount", row,
                    "TDS deducted Rs " + fmt_amount(row.tds) + " differs from TDS deposited Rs " +
                        fmt_amount(row.deposited),
                    "Match deducted and deposited amounts");
    }
}

// Interest on TDS deducted after the payment or credit, on the TDS deducted.
void late_deduction(const DeducteeRow& row, const Settings& settings, Result& result) {
    if (!row.pay_date || !row.ded_date || !(*row.ded_date > *row.pay_date) || !(row.tds > 0))
        return;
    const int months = months_or_part(row.pay_date, row.ded_date);
    const double interest =
        round_rupees(row.tds * settings.interest_late_deduction_pm.get() / 100 * months);
    if (interest == 0) return;
    result.late_ded.push_back(LateDeductionRow{&row, months, interest});
}

// The PAN Error sheet's issue for each kind of PAN error.
struct PanFaultIssue {
    PanFault fault;
    std::string_view issue;
};
constexpr PanFaultIssue PAN_FAULT_ISSUES[] = {
    {PanFault::Placeholder, "PAN not available / applied / invalid"},
    {PanFault::Format, "PAN format invalid"},
    {PanFault::ListInoperative, "PAN inoperative per the PAN status list"},
    {PanFault::ListInvalid, "PAN invalid per the PAN status list"},
};

// A row with a PAN error, and why: one of the placeholders the settings list (not available,
// applied for, invalid), a badly formed PAN, or a PAN the status list marks inoperative or
// invalid (counted for the report's note on the list).
void pan_error_listing(const DeducteeRow& row, PanFault fault, Result& result) {
    for (const PanFaultIssue& entry : PAN_FAULT_ISSUES) {
        if (entry.fault != fault) continue;
        result.pan_err.push_back(PanErrorRow{&row, entry.issue});
        if (from_status_list(fault) && result.pan_status) ++result.pan_status->rows;
        return;
    }
}

// Each deductee row adds at most one row to each of these lists. Reserving that bound up front
// spares the copies a growing list makes, which at a million rows briefly held the old and new
// lists together: hundreds of megabytes. The system backs only the pages rows are written to, so
// a statement with few defaults does not pay for the bound; huge pages spare the faults of a
// statement with many.
void reserve_row_bound(Result& result, std::size_t rows) {
    const auto reserve = [rows](auto& list) {
        list.reserve(list.size() + rows);
        prefer_huge_pages(list.data(), list.capacity() * sizeof list.front());
    };
    reserve(result.sd);
    reserve(result.pan_err);
    reserve(result.late_ded);
}

}  // namespace

void row_pass(const StatementRecords& records, const Settings& settings, const EngineValues& values,
              Result& result, Progress& progress, const TaxYearPart& year) {
    const bool in_tax_year = year.earlier != nullptr || year.keep_share;
    RateStatePtr state = prepare_rate_state(records, in_tax_year);
    reserve_row_bound(result, records.all_dd.size());
    const std::size_t rows = records.all_dd.size();
    std::size_t next_check = 0;
    for (const DeducteeRow& row : records.all_dd) {
        if (const auto done = static_cast<std::size_t>(&row - records.all_dd.data());
            done == next_check) {
            checkpoint(progress, {Stage::Checking, static_cast<double>(done) / rows});
            next_check += ROWS_PER_CHECK;
        }
        // A rule without a usable rate fails at the first row of its section.
        const SectionRule* rule = section_rule(settings, row.sec());
        RowContext context;
        context.rule = rule;
        context.pan_fault = values.pan_fault(row.pan());
        context.pan_bad = context.pan_fault != PanFault::None;
        context.act_rate = rule ? rule->rate.get() : 0;
        context.base_date = row.pay_date ? row.pay_date : row.ded_date;
        date_checks(row, values, result);
        amount_checks(row, result);
        late_deduction(row, settings, result);
        if (context.pan_bad) pan_error_listing(row, context.pan_fault, result);
        if (!rule) continue;
        assess_rate(row, context, *state, settings, values, result);
    }
    if (in_tax_year) tax_year_figures(*state, settings, values, year, result);
}

}  // namespace corvantis

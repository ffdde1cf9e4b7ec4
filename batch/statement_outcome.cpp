/*
 * Turns the end of one statement into a flat record, either the figures copied out of the run's
 * output or just the error text, and judges from the totals whether defaults were found.
 */
#include "batch/statement_outcome.hpp"

namespace corvantis {

StatementOutcome forecast_outcome(std::string statement, const RunOutput& output) {
    const Result& result = output.result;
    StatementOutcome out;
    out.statement = std::move(statement);
    out.report_path = output.report_path;
    out.identity = result.identity;
    out.deductee_rows = result.deductee_count;
    out.totals = output.totals;
    out.grouping = result.grouping;
    if (result.pan_status) {
        out.pan_status_given = true;
        out.pan_status_rows = result.pan_status->rows;
    }
    if (result.deposit_pool) {
        out.deposits_pooled = true;
        out.challan_balance_used = result.deposit_pool->balance_used;
    }
    // The severity's value is the index into the four counters, so a High warning adds to
    // warnings[0] and an Info one to warnings[3]; reordering the enum would miscount.
    static_assert(static_cast<int>(Severity::High) == 0 && static_cast<int>(Severity::Info) == 3);
    for (const WarningRow& w : result.warnings)
        ++out.warnings[static_cast<std::size_t>(w.severity)];
    return out;
}

// The error must not be empty, since ok() tests nothing else.
StatementOutcome failed_outcome(std::string statement, std::string error) {
    StatementOutcome out;
    out.statement = std::move(statement);
    out.error = std::move(error);
    return out;
}

bool defaults_found(const ReportTotals& t) {
    return t.sd > 0 || t.sp > 0 || t.lp > 0 || t.ld > 0 || t.fee > 0 || t.high > 0;
}

}  // namespace corvantis

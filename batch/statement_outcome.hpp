// What one statement of a batch came to: its figures as its report's Summary shows them, or the
// error that stopped it.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "forecast/result.hpp"
#include "run/run.hpp"

namespace corvantis {

struct StatementOutcome {
    std::string statement;  // the path as given on the command line or picked in the window
    std::string error;      // empty when the statement was forecast
    std::filesystem::path report_path;
    StatementIdentity identity;
    std::size_t deductee_rows = 0;
    ReportTotals totals;
    DigitGrouping grouping = DigitGrouping::International;  // how its figures are shown
    std::array<std::size_t, 4> warnings{};  // by severity: High, Medium, Low, Info
    std::string year_group;  // its tax-year group in a run taken by tax year; empty otherwise
    // In a run with a PAN status list: the deductee rows the list made PAN errors.
    bool pan_status_given = false;
    std::size_t pan_status_rows = 0;
    // In a run taken by tax year, a statement forecast with its deductor's other statements:
    // what the earlier ones drew on its deposits, in rupees.
    bool deposits_pooled = false;
    double challan_balance_used = 0;

    bool ok() const { return error.empty(); }
};

// The severities in the order the outcome counts them.
inline constexpr std::array<Severity, 4> OUTCOME_SEVERITIES{Severity::High, Severity::Medium,
                                                            Severity::Low, Severity::Info};

// The outcome of a statement that was forecast and whose report was written.
StatementOutcome forecast_outcome(std::string statement, const RunOutput& output);
// The outcome of a statement that could not be processed.
StatementOutcome failed_outcome(std::string statement, std::string error);

// Whether a forecast found defaults: any short deduction, short payment, interest on late
// payment or on late deduction, late filing fee or High warning above 0. PAN error rows, the net
// payable and the interest on short deduction and short payment do not count on their own. The
// window's banner, its table of several statements and the JSON lines all give this verdict.
bool defaults_found(const ReportTotals& totals);

}  // namespace corvantis

// A statement's outcome as one line of JSON, for other programs.
#pragma once

#include <string>

#include "batch/statement_outcome.hpp"

namespace corvantis {

// One JSON object on one line, without the line break. A forecast statement gives
//   {"statement", "report", "deductor", "tan", "form", "tax_year", "quarter", "deductee_rows",
//    "short_deduction", "short_deduction_interest", "short_payment", "short_payment_interest",
//    "late_deduction_interest", "late_payment_interest", "late_filing_fee", "net_payable",
//    "pan_error_rows", "warnings": {"high", "medium", "low", "info"}, "defaults_found",
//    "status": "OK"}, with "pan_status_rows" (a run with a PAN status list) and
//    "challan_balance_used" (a statement forecast with its deductor's other statements) after
//    "pan_error_rows", and "tax_year_group" last for a statement of a group;
// a failed one {"statement", "error"}. A figure beyond any number (an infinity from absurd
// amounts) is the text "#NUM!", as in the report, never null.
std::string json_line(const StatementOutcome& outcome);

}  // namespace corvantis

// The sums of one Result that the summary text, the window's tiles and the Summary sheet show.
#pragma once

#include "forecast/money.hpp"
#include "forecast/result.hpp"

namespace corvantis {

struct ReportTotals {
    double sd = 0;      // short deductions
    double sd_int = 0;  // their interest
    double sp = 0;      // short payments
    double sp_int = 0;  // their interest
    double lp = 0;      // interest on late payment, due less paid, never below 0
    double ld = 0;      // interest on late deduction
    double fee = 0;     // late filing fee
    double pan = 0;     // PAN error rows
    double high = 0;    // High-severity warnings
    double net = 0;     // the payable rounded to the nearest 10 rupees, halves up
};

ReportTotals report_totals(const Result& result);

}  // namespace corvantis

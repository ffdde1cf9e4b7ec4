/*
 * Reduces the row lists of a Result to one set of totals: a sum for each kind of amount, two
 * counts, and a net figure built from the sums.
 */
#include "run/report_totals.hpp"

#include <algorithm>

#include "forecast/money.hpp"

namespace corvantis {

ReportTotals report_totals(const Result& r) {
    ReportTotals t;
    t.sd = exact_sum(r.sd, [](const ShortDeductionRow& x) { return x.short_deduction; });
    t.sd_int = exact_sum(r.sd, [](const ShortDeductionRow& x) { return x.interest; });
    t.sp = exact_sum(r.sp, [](const ShortPaymentRow& x) { return x.short_payment; });
    t.sp_int = exact_sum(r.sp, [](const ShortPaymentRow& x) { return x.interest; });
    const double due =
        exact_sum(r.late_pay, [](const LatePaymentRow& x) { return x.interest_due; });
    const double paid =
        exact_sum(r.late_pay, [](const LatePaymentRow& x) { return x.interest_paid; });
    // Paid interest is set off against the whole amount due, not row by row, and an excess counts
    // as zero: 100 due and 130 paid gives 0, not -30.
    t.lp = std::max(0.0, due - paid);
    t.ld = exact_sum(r.late_ded, [](const LateDeductionRow& x) { return x.interest; });
    t.fee = r.late_fee;
    t.pan = static_cast<double>(r.pan_err.size());
    t.high = static_cast<double>(
        std::count_if(r.warnings.begin(), r.warnings.end(),
                      [](const WarningRow& w) { return w.severity == Severity::High; }));
    // The counts pan and high are not money, so they stay out of the payable sum.
    ExactSum payable;
    for (double x : {t.sd, t.sd_int, t.sp, t.sp_int, t.lp, t.ld, t.fee}) payable.add(x);
    t.net = net_of(payable.value());
    return t;
}

}  // namespace corvantis

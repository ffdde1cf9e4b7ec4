#include "forecast/required_rate.hpp"

#include <algorithm>
#include <cmath>

#include "forecast/certificate_rate.hpp"
#include "forecast/money.hpp"

namespace corvantis {

namespace {

// A row that quotes a certificate with the lower-deduction remark.
bool is_certificate_row(const DeducteeRow& row, const Settings& settings) {
    return !row.cert().empty() && row.remark() == settings.lower_deduction_remark;
}

// A remark that the settings accept as a reason for deducting nothing.
bool excused_by_remark(std::string_view remark, const Settings& settings) {
    const TextList& list = settings.no_deduction_remarks_26q.get();
    // "Y" never excuses a row here, even when the list holds it.
    if (remark == "Y") return false;
    return std::find(list.begin(), list.end(), remark) != list.end();
}

// The Act rate, for `rate_case`, noting whether the file's rate matches it.
RateDecision act_rate_decision(RateCase rate_case, const RowContext& context, double stmt) {
    RateDecision d;
    d.rate_case = rate_case;
    d.required_rate = context.act_rate;
    d.act_rate_matches_file = std::fabs(stmt - context.act_rate) < SAME_RATE;
    return d;
}

}  // namespace

RateDecision nr_required_rate(const DeducteeRow& row, const RowContext& context, double stmt,
                              const EngineValues& values) {
    RateDecision d;
    const double with_cess = context.act_rate * values.cess;
    if (context.pan_bad && row.alt_details) {
        d.rate_case = RateCase::NrNoPanForeignDetails;
        d.required_rate = with_cess;
    } else if (context.pan_bad) {
        // The higher rate is compared with the cess-inclusive rate, not raised by the cess.
        d.rate_case = RateCase::NrNoPanNoForeignDetails;
        d.required_rate = std::max(values.higher, with_cess);
    } else if (row.rate_flag() == "B") {
        d.rate_case = RateCase::NrTreatyRate;
        d.required_rate = round_decimals(stmt, 2);
    } else {
        d.rate_case = RateCase::NrActRate;
        d.required_rate = with_cess;
    }
    return d;
}

std::optional<RateDecision> resident_required_rate(const DeducteeRow& row,
                                                   const RowContext& context, double stmt,
                                                   RateState& state, const Settings& settings,
                                                   const EngineValues& values, Result& result) {
    if (context.pan_bad) {
        RateDecision d;
        d.rate_case = RateCase::PanError;
        d.required_rate = std::max(values.higher, context.act_rate);
        return d;
    }
    if (is_certificate_row(row, settings))
        return certificate_rate(row, context, stmt, state, settings, result);

    const SectionRule& rule = *context.rule;
    const double threshold = rule.threshold.get();
    if (rule.per_txn && row.amount <= threshold) return std::nullopt;
    if (row.tds == 0) {
        if (excused_by_remark(row.remark(), settings)) return std::nullopt;
        const double total = state.pan_section_total_of(row);
        if (threshold != 0 && total <= threshold) {
            state.note_excused(row);
            return std::nullopt;
        }
        RateDecision d = act_rate_decision(RateCase::NoTdsThresholdCrossed, context, stmt);
        d.threshold = threshold;
        return d;
    }
    // Once TDS is deducted the full rate is due, whatever the totals.
    return act_rate_decision(RateCase::ActRate, context, stmt);
}

}  // namespace corvantis

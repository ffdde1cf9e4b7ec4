#include "forecast/challan_pass.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "forecast/challan_groups.hpp"
#include "forecast/dates.hpp"
#include "forecast/money.hpp"
#include "forecast/payment_due.hpp"
#include "forecast/text_format.hpp"

namespace corvantis {

namespace {

constexpr std::string_view REASON_PAISE =
    "Paise in deductee TDS not covered by whole-rupee challan";
constexpr std::string_view REASON_EXCESS =
    "Deductee TDS tagged to this challan exceeds the challan amount";
constexpr std::string_view FIX_SHORT_PAYMENT =
    "Round deductee TDS to whole rupees / pay the difference / re-tag to another challan";

// What every group of one statement reads. The interest rates are taken only where one is
// needed, so that an unusable value fails the run only when it matters.
struct PassContext {
    const Settings& settings;
    const EngineValues& values;
    const DeductorFacts& deductor;
};

// Calls `f` with every deductee row of the group, record by record.
template <class F>
void for_each_row(const ChallanGroup& group, F f) {
    for (const ChallanRecord* record : group.records)
        for (const DeducteeRow& row : record->dd) f(row);
}

struct BalanceOutcome {
    double mapped = 0;      // TDS tagged by all the group's rows, to paise
    double unpaid_int = 0;  // short-payment interest on what the balance did not cover, unrounded
};

// The first record's tax is drawn on row by row, in the group's row order.
BalanceOutcome consume_balance(const ChallanGroup& group, const PassContext& ctx) {
    ExactSum mapped, unpaid_int;
    double balance = group.first().tax;
    for_each_row(group, [&](const DeducteeRow& row) {
        mapped.add(row.deposited);
        const double use = std::min(balance, row.deposited);
        balance = r2(balance - use);
        const double unpaid = r2(row.deposited - use);
        if (!(unpaid > 0)) return;
        const OptDate start = row.ded_date ? row.ded_date : row.pay_date;
        const double pm = ctx.settings.interest_short_payment_pm.get();
        unpaid_int.add(unpaid * pm / 100 * months_or_part(start, ctx.values.calc_date));
    });
    return {r2(mapped.value()), unpaid_int.value()};
}

// One deposit quoted by several challan records: its tax is counted once for all of them.
void shared_challan_warning(const ChallanGroup& group, Result& result) {
    if (group.records.size() < 2) return;
    std::string cds;
    for (const ChallanRecord* record : group.records) {
        if (!cds.empty()) cds += ", ";
        cds += fmt_whole(record->no);
    }
    const ChallanRecord& first = group.first();
    warn(result, Severity::High, "Challan", std::move(cds), {}, "", "",
         "Challan BSR " + first.bsr + " / serial " + first.serial + " / " + first.date_raw +
             " is quoted in " + std::to_string(group.records.size()) + " challan records; its Rs " +
             fmt_amount(first.tax) + " is shared by all of them",
         "Tag each challan only once");
}

// One ChallanAllocationRow per record, each with its count and declared-allocation warnings.
void allocation_rows(const ChallanGroup& group, Result& result) {
    for (const ChallanRecord* record : group.records) {
        const double tagged =
            r2(exact_sum(record->dd, [](const DeducteeRow& row) { return row.deposited; }));
        const double found = static_cast<double>(record->dd.size());
        result.challans.push_back(ChallanAllocationRow{
            record->no, result.keep(record->bsr), result.keep(record->serial), record->date,
            record->tax, record->interest, record->total, tagged, found, record->count});
        if (record->count != found)
            warn(result, Severity::High, "File structure", record->no, {}, "", "",
                 "Challan record says " + fmt_whole(record->count) + " deductees, file has " +
                     fmt_whole(found),
                 "Regenerate the file");
        if (record->declared_mapped != 0 && std::fabs(record->declared_mapped - tagged) > 0.004)
            warn(result, Severity::Medium, "Challan", record->no, {}, "", "",
                 "Challan record declares TDS allocated Rs " + fmt_amount(record->declared_mapped) +
                     ", deductee rows total Rs " + fmt_amount(tagged),
                 "Re-check challan allocation");
    }
}

// The TDS the group's rows tag beyond the deposit's tax, with its interest.
void short_payment_row(const ChallanGroup& group, const BalanceOutcome& balance, Result& result) {
    const ChallanRecord& first = group.first();
    const double short_payment = balance.mapped > first.tax ? r2(balance.mapped - first.tax) : 0;
    if (!(short_payment > 0.004)) return;
    result.sp.push_back(
        ShortPaymentRow{first.no, result.keep(first.bsr), result.keep(first.serial), first.date,
                        first.tax, balance.mapped, short_payment, round_rupees(balance.unpaid_int),
                        short_payment < 1 ? REASON_PAISE : REASON_EXCESS, FIX_SHORT_PAYMENT});
}

// A challan dated before the deductions or the quarter it pays for may have been spent by an
// earlier statement; a challan date that cannot be read is reported as such.
void challan_date_warning(const ChallanGroup& group, double mapped, const EngineValues& values,
                          Result& result) {
    const ChallanRecord& first = group.first();
    if (!first.date) {
        warn(result, Severity::High, "Challan", first.no, {}, "", "",
             "Invalid challan date '" + first.date_raw + "'", "Correct the challan date");
        return;
    }
    OptDate earliest;
    for_each_row(group, [&](const DeducteeRow& row) {
        if (row.ded_date && (!earliest || *row.ded_date < *earliest)) earliest = row.ded_date;
    });
    const Date date = *first.date;
    if ((earliest && date < *earliest) || (values.q_start && date < *values.q_start))
        warn(result, Severity::High, "Challan", first.no, {}, "", "",
             "Challan dated " + fmt_date(date) +
                 " is earlier than the deductions / quarter it pays for. If it was used in an "
                 "earlier statement its balance may be exhausted (Rs " +
                 fmt_amount(mapped) + " at risk)",
             "Check challan balance on TRACES before filing");
}

// A Government office's challan by book entry, whose TDS is due the day it is deducted.
bool is_book_entry(const ChallanGroup& group, const DeductorFacts& deductor) {
    const auto& modes = deductor.book_entry_modes;
    return deductor.is_govt &&
           std::find(modes.begin(), modes.end(), group.first().mode) != modes.end();
}

// Interest on TDS deposited after its due date, rounded to whole rupees row by row.
void late_payment_row(const ChallanGroup& group, double mapped, const PassContext& ctx,
                      Result& result) {
    const ChallanRecord& first = group.first();
    if (!first.date) return;
    const Date deposit = *first.date;
    const bool book_entry = is_book_entry(group, ctx.deductor);
    double due_int = 0;
    for_each_row(group, [&](const DeducteeRow& row) {
        if (!row.ded_date || !(deposit > payment_due_date(*row.ded_date, book_entry))) return;
        const double pm = ctx.settings.interest_late_payment_pm.get();
        due_int += round_rupees(row.deposited * pm / 100 * months_or_part(row.ded_date, deposit));
    });
    if (due_int == 0) return;
    const double paid =
        exact_sum(group.records, [](const ChallanRecord* record) { return record->interest; });
    result.late_pay.push_back(LatePaymentRow{first.no, result.keep(first.bsr),
                                             result.keep(first.serial), deposit, mapped, due_int,
                                             paid, std::max(due_int - paid, 0.0)});
}

}  // namespace

void challan_pass(const StatementRecords& records, const Settings& settings,
                  const EngineValues& values, const DeductorFacts& deductor, Result& result) {
    const PassContext ctx{settings, values, deductor};
    for (const ChallanGroup& group : challan_groups(records.challans)) {
        shared_challan_warning(group, result);
        const BalanceOutcome balance = consume_balance(group, ctx);
        allocation_rows(group, result);
        short_payment_row(group, balance, result);
        challan_date_warning(group, balance.mapped, values, result);
        late_payment_row(group, balance.mapped, ctx, result);
    }
}

}  // namespace corvantis

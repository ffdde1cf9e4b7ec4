#include "forecast/challan_pass.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "forecast/challan_groups.hpp"
#include "forecast/dates.hpp"
#include "forecast/deposit_pool.hpp"
#include "forecast/money.hpp"
#include "forecast/payment_due.hpp"
#include "forecast/statement_identity.hpp"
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

// What the deductor's earlier statements left of one deposit, as this statement draws on it.
struct DepositLeft {
    const EarlierDraw* earlier = nullptr;  // what they did with it; null when none quoted it
    double used = 0;                       // what they drew on it (C)
    double tax = 0;                        // the first record's tax less that, never below 0

    bool drawn() const { return used > 0; }
};

// The deposit a group's first record names.
DepositKey deposit_key(const ChallanRecord& first) {
    return {first.bsr, first.serial, first.date_raw};
}

// The first record's tax less what the earlier statements drew on the deposit.
DepositLeft deposit_left(const ChallanGroup& group, const DepositPool* pool) {
    const ChallanRecord& first = group.first();
    DepositLeft left{nullptr, 0, first.tax};
    if (pool == nullptr) return left;
    const auto it = pool->deposits.find(deposit_key(first));
    if (it == pool->deposits.end()) return left;
    left.earlier = &it->second;
    left.used = it->second.drawn;
    if (left.drawn()) left.tax = std::max(0.0, r2(first.tax - left.used));
    return left;
}

// Calls `f` with every deductee row of the group, record by record.
template <class F>
void for_each_row(const ChallanGroup& group, F f) {
    for (const ChallanRecord* record : group.records)
        for (const DeducteeRow& row : record->dd) f(row);
}

struct BalanceOutcome {
    double mapped = 0;      // TDS tagged by all the group's rows, to paise
    double unpaid_int = 0;  // short-payment interest on what the balance did not cover, unrounded
    double drawn = 0;       // what the rows drew on the balance, never more than it
};

// The balance, the first record's tax less what earlier statements drew (`tax`), is drawn on
// row by row, in the group's row order.
BalanceOutcome consume_balance(const ChallanGroup& group, double tax, const PassContext& ctx) {
    ExactSum mapped, unpaid_int;
    double balance = tax;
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
    return {r2(mapped.value()), unpaid_int.value(), std::max(0.0, r2(tax - balance))};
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

// The TDS tagged beyond `tax`, to paise; 0 when within it.
double short_of(double mapped, double tax) {
    return mapped > tax ? r2(mapped - tax) : 0;
}

// Whether a short payment is large enough to be raised.
bool raised(double short_payment) {
    return short_payment > 0.004;
}

// The TDS the group's rows tag beyond what is left of the deposit's tax, with its interest. A
// short payment that arises only because earlier statements drew on the deposit says so.
void short_payment_row(const ChallanGroup& group, const DepositLeft& left,
                       const BalanceOutcome& balance, Result& result) {
    const ChallanRecord& first = group.first();
    const double short_payment = short_of(balance.mapped, left.tax);
    if (!raised(short_payment)) return;
    std::string_view reason = short_payment < 1 ? REASON_PAISE : REASON_EXCESS;
    if (left.drawn() && !raised(short_of(balance.mapped, first.tax)))
        reason = result.keep("Challan balance already used by " + joined(left.earlier->drawn_by));
    result.sp.push_back(ShortPaymentRow{first.no, result.keep(first.bsr),
                                        result.keep(first.serial), first.date, first.tax,
                                        balance.mapped, short_payment,
                                        round_rupees(balance.unpaid_int), reason,
                                        FIX_SHORT_PAYMENT});
}

// A deposit that statements of the deductor's other form quoted too: a challan is paid for
// residents or for non-residents, never both.
void other_form_warnings(const ChallanGroup& group, const DepositLeft& left, Result& result) {
    if (left.earlier == nullptr) return;
    const ChallanRecord& first = group.first();
    for (const DepositQuote& quote : left.earlier->quoted_by) {
        if (quote.form == result.identity.form) continue;
        warn(result, Severity::Medium, "Challan", first.no, {}, "", "",
             "Challan " + deposit_name(deposit_key(first)) +
                 " is also quoted in " + quote.source + " (Form " + form_label(quote.form) +
                 "); a deposit pays for one form only",
             "Use separate challans for residents and non-residents");
    }
}

// A challan dated before the deductions or the quarter it pays for may have been spent by an
// earlier statement; a challan date that cannot be read is reported as such.
void challan_date_warning(const ChallanGroup& group, const DepositLeft& left, double mapped,
                          const EngineValues& values, Result& result) {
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
    if (!((earliest && date < *earliest) || (values.q_start && date < *values.q_start))) return;
    // What the earlier statements of the run drew on it is known; otherwise it may be anything.
    const std::string used =
        left.drawn() ? "Rs " + fmt_amount(left.used) + " of it used by " +
                           joined(left.earlier->drawn_by)
                     : "If it was used in an earlier statement its balance may be exhausted";
    warn(result, Severity::High, "Challan", first.no, {}, "", "",
         "Challan dated " + fmt_date(date) +
             " is earlier than the deductions / quarter it pays for. " + used + " (Rs " +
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
                  const EngineValues& values, const DeductorFacts& deductor, Result& result,
                  const DepositPool* pool) {
    const PassContext ctx{settings, values, deductor};
    DepositPoolUse use;
    std::vector<std::pair<DepositKey, double>> used;
    for (const ChallanGroup& group : challan_groups(records.challans)) {
        const DepositLeft left = deposit_left(group, pool);
        shared_challan_warning(group, result);
        other_form_warnings(group, left, result);
        const BalanceOutcome balance = consume_balance(group, left.tax, ctx);
        allocation_rows(group, result);
        short_payment_row(group, left, balance, result);
        challan_date_warning(group, left, balance.mapped, values, result);
        late_payment_row(group, balance.mapped, ctx, result);
        if (pool == nullptr) continue;
        DepositKey key = deposit_key(group.first());
        if (left.drawn()) {
            use.balance_used += left.used;
            used.emplace_back(key, left.used);
        }
        use.draws.push_back({std::move(key), balance.drawn});
    }
    if (pool == nullptr) return;
    use.others = pool->others;
    use.balance_used = r2(use.balance_used);
    use.note = deposit_pool_note(*pool, used);
    result.deposit_pool = std::move(use);
}

}  // namespace corvantis

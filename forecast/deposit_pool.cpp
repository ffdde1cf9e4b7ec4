/*
 * Keeps the account of what a deductor's statements drew on each deposit, and words it for the
 * report. add_draws books one statement's draws, and deposit_pool_note then tells a following
 * statement what was booked on the deposits it shares.
 */
#include "forecast/deposit_pool.hpp"

#include "forecast/money.hpp"
#include "forecast/text_format.hpp"

namespace corvantis {

void add_draws(DepositPool& pool, const std::string& source, const std::string& form,
               const std::vector<DepositDraw>& draws) {
    pool.earlier.push_back(source);
    for (const DepositDraw& draw : draws) {
        EarlierDraw& earlier = pool.deposits[draw.key];
        // The quote is booked before the test on the amount, so quoted_by also holds statements
        // that drew nothing.
        earlier.quoted_by.push_back({source, form});
        // Written as a negation so that a NaN amount is skipped too.
        if (!(draw.drawn > 0)) continue;
        earlier.drawn = r2(earlier.drawn + draw.drawn);
        earlier.drawn_by.push_back(source);
    }
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

std::string deposit_name(const DepositKey& key) {
    return "BSR " + key.bsr + " / serial " + key.serial + " / " + key.date_raw;
}

std::string deposit_pool_note(const DepositPool& pool,
                              const std::vector<std::pair<DepositKey, double>>& used) {
    if (pool.earlier.empty()) return {};
    std::string note =
        "Challan balance: this forecast draws on the deposits after the statements of the same "
        "TAN forecast before it in this run: " +
        joined(pool.earlier) + ". ";
    if (used.empty()) return note + "None of its deposits was drawn on by them.";
    note += "Balance already used:";
    bool first = true;
    for (const auto& [key, drawn] : used) {
        note += first ? " " : "; ";
        // at throws for an absent key, so `used` may only hold deposits that are in the pool.
        note += deposit_name(key) + " Rs " + fmt_amount(drawn) + " (" +
                joined(pool.deposits.at(key).drawn_by) + ")";
        first = false;
    }
    return note + ".";
}

}  // namespace corvantis

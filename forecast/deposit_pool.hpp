// A deductor's statements drawing on the same deposits. CPC consumes a deposit (BSR code,
// challan serial, date) as the deductor's statements are processed, in filing order, so a
// statement that quotes a deposit an earlier statement drew on finds only what is left of it.
#pragma once

#include <compare>
#include <map>
#include <string>
#include <vector>

#include "forecast/tax_year.hpp"

namespace corvantis {

// A deposit as its challan records name it: the texts as read after trimming.
struct DepositKey {
    std::string bsr;
    std::string serial;
    std::string date_raw;
    auto operator<=>(const DepositKey&) const = default;
};

// A statement that quoted a deposit.
struct DepositQuote {
    std::string source;  // the statement's path as the user gave it
    std::string form;    // its form number: "140", "144"
};

// What the deductor's statements forecast before this one did with one deposit.
struct EarlierDraw {
    double drawn = 0;                     // what their rows drew on it, to paise
    std::vector<std::string> drawn_by;    // those whose rows drew on it, in the order forecast
    std::vector<DepositQuote> quoted_by;  // every one that quoted it, in the order forecast
};

// What a statement's forecast knows of the deductor's other statements of the run.
struct DepositPool {
    std::vector<std::string> others;   // the deductor's other statements taken together, in order
    std::vector<std::string> earlier;  // of them, those forecast before this one and counted
    std::map<DepositKey, EarlierDraw> deposits;
    // Statements of the deductor that are not counted (failed, a quarter given twice), and why.
    std::vector<YearNotice> notices;
};

// What one deposit of a statement gave: what its rows drew on it, never more than its tax.
struct DepositDraw {
    DepositKey key;
    double drawn = 0;
};

// A statement forecast with the deductor's other statements: what the report says of them and
// what the statements after it draw on.
struct DepositPoolUse {
    std::vector<std::string> others;  // as DepositPool::others
    double balance_used = 0;          // what earlier statements drew on its deposits, summed
    std::vector<DepositDraw> draws;   // per deposit of the statement, in order of first quote
    std::string note;                 // the Summary's note on what it drew on; "" for none
};

// Adds what statement `source` of form `form` drew to what the statements after it draw on.
void add_draws(DepositPool& pool, const std::string& source, const std::string& form,
               const std::vector<DepositDraw>& draws);

// The statements as a text: "a.txt, b.txt".
std::string joined(const std::vector<std::string>& names);

// The Summary's note on the deposits a statement found drawn on by the earlier statements
// (`used`: each deposit with what they drew, in the statement's order); "" when no statement was
// forecast before it.
std::string deposit_pool_note(const DepositPool& pool,
                              const std::vector<std::pair<DepositKey, double>>& used);

// The deposit's three texts as the warnings name it: "BSR 0510308 / serial 12345 / 05062026".
std::string deposit_name(const DepositKey& key);

}  // namespace corvantis

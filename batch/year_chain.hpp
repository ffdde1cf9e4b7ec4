// A run's statements taken in turn and, when asked, by tax year: each statement of a group draws
// on the quarters of its group forecast before it, and each statement of a deductor on the
// deposits its statements forecast before it drew on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "batch/tax_year_plan.hpp"
#include "forecast/deposit_pool.hpp"
#include "forecast/result.hpp"
#include "forecast/tax_year.hpp"

namespace corvantis {

class YearChain {
  public:
    // `paths` are the run's statements in the order given, `shown` the same as the user gave
    // them. Without `by_tax_year` the order stays and nothing is carried. Reads each statement's
    // batch header to group them.
    YearChain(const std::vector<std::filesystem::path>& paths,
              const std::vector<std::string>& shown, bool by_tax_year);
    // `count` statements in the order given, nothing carried: it holds nothing per statement,
    // so that a long batch does not pay for a plan it does not use.
    explicit YearChain(std::size_t count) : count_(count) {}

    // How many turns the run has, one per statement.
    std::size_t size() const { return count_; }
    // The statement of turn `k`: its place among the statements given.
    std::size_t item(std::size_t k) const { return turns_.empty() ? k : turns_[k].item; }
    // How the portfolio marks the group of turn `k`; empty when it is taken alone.
    std::string mark(std::size_t k) const { return turns_.empty() ? std::string() : turns_[k].mark; }
    // The first turn of each unit of turns that run one after another on one thread.
    std::vector<std::size_t> unit_starts() const;
    // The turns as planned by tax year; empty in a run taken in the order given.
    const std::vector<YearTurn>& turns() const { return turns_; }
    // What the forecast of turn `k` draws on and leaves.
    TaxYearPart part(std::size_t k) const;
    // Records how turn `k` ended: its Result, or none when it failed with `error`.
    void done(std::size_t k, const Result* result, const std::string& error = {});

  private:
    // Tells the deductor's statements after turn `k`, outside its group, what was not carried.
    void tell_later(std::size_t k, const YearNotice& notice);

    std::size_t count_ = 0;
    std::vector<std::string> shown_;
    std::vector<std::optional<StatementIdentity>> identities_;  // by item; none without the option
    std::vector<YearTurn> turns_;
    std::vector<EarlierQuarters> groups_;  // per group, its quarters forecast so far
    std::vector<EarlierQuarters> alone_;   // per turn of a quarter held twice, its notice
    std::vector<DepositPool> pools_;       // per turn, the deposits it draws on
    std::set<std::pair<std::size_t, std::string>> twice_noted_;  // group and quarter
};

}  // namespace corvantis

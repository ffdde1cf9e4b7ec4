/*
 * Carries what one forecast used to the later ones of the same deductor. The constructor reads the
 * headers, plans the turns and sets up stores per group and per turn. part() lends a turn its
 * stores, and done() puts the turn's result, or a notice of what is missing, where later turns
 * will find it. So a turn should be forecast only after done() has been called for the earlier
 * turns of its unit. With an empty plan nothing is carried.
 */
#include "batch/year_chain.hpp"

#include <algorithm>

namespace corvantis {

namespace {

constexpr std::string_view RUN_ONE_PER_QUARTER =
    "Run only the statement to be filed with the other quarters of the year";

}  // namespace

YearChain::YearChain(const std::vector<std::filesystem::path>& paths,
                     const std::vector<std::string>& shown, bool by_tax_year)
    : count_(paths.size()) {
    // Leaving turns_ empty marks a run in the given order: unit_starts(), part() and done() test
    // for it, and turn k is then simply statement k.
    if (!by_tax_year) return;
    shown_ = shown;
    identities_.reserve(paths.size());
    for (const std::filesystem::path& path : paths) identities_.push_back(read_identity(path));
    turns_ = plan_tax_year(identities_);
    std::size_t groups = 0;
    // Groups are numbered from 0, so the highest number plus 1 is the count: groups 0 and 1 give
    // 2, and no group gives 0.
    for (const YearTurn& turn : turns_)
        if (turn.group != YearTurn::ALONE) groups = std::max(groups, turn.group + 1);
    groups_.resize(groups);
    // part() hands out addresses of elements in these vectors and in groups_, so all get their
    // full size here; growing one later could leave such a pointer dangling.
    alone_.resize(turns_.size());
    pools_.resize(turns_.size());
    for (std::size_t k = 0; k < turns_.size(); ++k) {
        const YearTurn& turn = turns_[k];
        // The deductor's other statements that draw on each other's deposits.
        if (turn.pooled)
            for (const YearTurn& other : turns_)
                if (other.pooled && other.deductor == turn.deductor && other.item != turn.item)
                    pools_[k].others.push_back(shown_[other.item]);
        // A turn that has a group but is not chained belongs to a quarter held twice, so
        // same_quarter has at least one entry to name.
        if (turn.group == YearTurn::ALONE || turn.chained) continue;
        std::string others;
        for (const std::size_t other : turn.same_quarter)
            others += (others.empty() ? "" : ", ") + shown_[other];
        alone_[k].notices.push_back(
            {"Another statement of this TAN, form, tax year and quarter is in the run (" + others +
                 "): statements of one quarter are not chained; this one is forecast alone",
             std::string(RUN_ONE_PER_QUARTER)});
    }
}

std::vector<std::size_t> YearChain::unit_starts() const {
    if (!turns_.empty()) return corvantis::unit_starts(turns_);
    std::vector<std::size_t> starts(count_);
    for (std::size_t k = 0; k < count_; ++k) starts[k] = k;
    return starts;
}

TaxYearPart YearChain::part(std::size_t k) const {
    TaxYearPart part;
    if (turns_.empty()) return part;
    const YearTurn& turn = turns_[k];
    if (turn.pooled) part.deposits = &pools_[k];
    if (turn.group == YearTurn::ALONE) return part;
    if (!turn.chained) {
        part.earlier = &alone_[k];
        return part;
    }
    // The chained turns of a group share one store, so Q3 finds Q1 and Q2 there once done() has
    // recorded them.
    part.earlier = &groups_[turn.group];
    part.keep_share = true;
    return part;
}

void YearChain::tell_later(std::size_t k, const YearNotice& notice) {
    const YearTurn& turn = turns_[k];
    // Say one deductor's Form 140 Q1, Form 144 Q1 and Form 140 Q2 of one tax year run in that
    // order. If the first fails, the 144 turn is told here, while 140 Q2, being in the same group,
    // is skipped and gets the notice from groups_.
    for (std::size_t j = k + 1; j < turns_.size(); ++j) {
        const YearTurn& later = turns_[j];
        // The statements of its own group learn it from the group's notice.
        if (later.pooled && later.deductor == turn.deductor &&
            (turn.group == YearTurn::ALONE || later.group != turn.group))
            pools_[j].notices.push_back(notice);
    }
}

void YearChain::done(std::size_t k, const Result* result, const std::string& error) {
    if (turns_.empty()) return;
    const YearTurn& turn = turns_[k];
    // A turn without a deductor has no group either, and its identity may be missing; past this
    // check the dereference below is sound.
    if (turn.deductor == YearTurn::ALONE) return;
    const StatementIdentity& id = *identities_[turn.item];
    const std::string statement = "Form " + form_label(id.form) + " " + turn.quarter;
    if (turn.pooled && result != nullptr) {
        if (result->deposit_pool)
            for (std::size_t j = k + 1; j < turns_.size(); ++j)
                if (turns_[j].pooled && turns_[j].deductor == turn.deductor)
                    add_draws(pools_[j], shown_[turn.item], id.form, result->deposit_pool->draws);
    } else if (turn.pooled) {
        tell_later(k, {statement + " statement " + shown_[turn.item] + " could not be forecast (" +
                           error + "): the challan balance it uses is not carried into this "
                                   "forecast",
                       "Correct that statement and run the deductor's statements together "
                       "again"});
    }
    if (turn.group == YearTurn::ALONE) return;
    EarlierQuarters& group = groups_[turn.group];
    // With Q2 given in two files, the first to end leaves a notice naming both and the second
    // returns here. Success or failure makes no difference, as neither result is carried.
    if (!turn.chained) {
        // The later statements learn once that this quarter was left out.
        if (!twice_noted_.insert({turn.group, turn.quarter}).second) return;
        std::string all = shown_[turn.item];
        for (const std::size_t other : turn.same_quarter) all += ", " + shown_[other];
        group.notices.push_back({turn.quarter + " is given more than once in this run (" + all +
                                     "): its certificate use, payments and challan balance "
                                     "used are not carried into this forecast",
                                 std::string(RUN_ONE_PER_QUARTER)});
        tell_later(k, {statement + " is given more than once in this run (" + all +
                           "): the challan balance those statements use is not carried into "
                           "this forecast",
                       std::string(RUN_ONE_PER_QUARTER)});
        return;
    }
    if (result != nullptr) {
        add_quarter(group, turn.quarter, shown_[turn.item], result->year_share);
        return;
    }
    group.notices.push_back({turn.quarter + " statement " + shown_[turn.item] +
                                 " could not be forecast (" + error +
                                 "): its certificate use, payments and challan balance used "
                                 "are not carried into this forecast",
                             "Correct that statement and run the quarters of the year together "
                             "again"});
}

}  // namespace corvantis

#include "batch/year_chain.hpp"

#include <algorithm>

namespace corvantis {

namespace {

constexpr std::string_view RUN_ONE_PER_QUARTER =
    "Run only the statement to be filed with the other quarters of the year";

}  // namespace

YearChain::YearChain(const std::vector<std::filesystem::path>& paths,
                     const std::vector<std::string>& shown, bool by_tax_year)
    : shown_(shown) {
    if (!by_tax_year) {
        for (std::size_t i = 0; i < paths.size(); ++i)
            turns_.push_back({i, YearTurn::ALONE, false, {}, {}, {}});
        return;
    }
    std::vector<std::optional<StatementIdentity>> identities;
    identities.reserve(paths.size());
    for (const std::filesystem::path& path : paths) identities.push_back(read_identity(path));
    turns_ = plan_tax_year(identities);
    std::size_t groups = 0;
    for (const YearTurn& turn : turns_)
        if (turn.group != YearTurn::ALONE) groups = std::max(groups, turn.group + 1);
    groups_.resize(groups);
    alone_.resize(turns_.size());
    for (std::size_t k = 0; k < turns_.size(); ++k) {
        const YearTurn& turn = turns_[k];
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

TaxYearPart YearChain::part(std::size_t k) const {
    const YearTurn& turn = turns_[k];
    if (turn.group == YearTurn::ALONE) return {};
    if (!turn.chained) return {&alone_[k], false};
    return {&groups_[turn.group], true};
}

void YearChain::done(std::size_t k, const Result* result, const std::string& error) {
    const YearTurn& turn = turns_[k];
    if (turn.group == YearTurn::ALONE) return;
    EarlierQuarters& group = groups_[turn.group];
    if (!turn.chained) {
        // The later quarters learn once that this quarter was left out.
        if (!twice_noted_.insert({turn.group, turn.quarter}).second) return;
        std::string all = shown_[turn.item];
        for (const std::size_t other : turn.same_quarter) all += ", " + shown_[other];
        group.notices.push_back({turn.quarter + " is given more than once in this run (" + all +
                                     "): its certificate use and payments are not carried "
                                     "into this forecast",
                                 std::string(RUN_ONE_PER_QUARTER)});
        return;
    }
    if (result != nullptr) {
        add_quarter(group, turn.quarter, shown_[turn.item], result->year_share);
        return;
    }
    group.notices.push_back({turn.quarter + " statement " + shown_[turn.item] +
                                 " could not be forecast (" + error +
                                 "): its certificate use and payments are not carried into "
                                 "this forecast",
                             "Correct that statement and run the quarters of the year together "
                             "again"});
}

}  // namespace corvantis

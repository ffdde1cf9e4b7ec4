#include "batch/tax_year_plan.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace corvantis {

namespace {

constexpr std::array<std::string_view, 4> QUARTERS{"Q1", "Q2", "Q3", "Q4"};

// The quarter's place in the year, or none for a quarter other than Q1 to Q4.
std::optional<std::size_t> quarter_index(std::string_view quarter) {
    const auto it = std::find(QUARTERS.begin(), QUARTERS.end(), quarter);
    if (it == QUARTERS.end()) return std::nullopt;
    return static_cast<std::size_t>(it - QUARTERS.begin());
}

using GroupKey = std::tuple<std::string, std::string, std::string>;  // TAN, form, tax year

}  // namespace

std::vector<YearTurn> plan_tax_year(
    const std::vector<std::optional<StatementIdentity>>& identities) {
    // The items of each possible group, in the run's order.
    std::map<GroupKey, std::vector<std::size_t>> members;
    std::vector<std::optional<GroupKey>> key_of(identities.size());
    for (std::size_t i = 0; i < identities.size(); ++i) {
        const auto& id = identities[i];
        if (!id || id->tan.empty() || id->tax_year.empty() || !quarter_index(id->quarter)) continue;
        key_of[i] = GroupKey{id->tan, id->form, id->tax_year};
        members[*key_of[i]].push_back(i);
    }

    std::vector<YearTurn> turns;
    std::set<GroupKey> listed;
    for (std::size_t i = 0; i < identities.size(); ++i) {
        if (!key_of[i] || members.at(*key_of[i]).size() < 2) {
            turns.push_back({i, YearTurn::ALONE, false, {}, {}, {}});
            continue;
        }
        // A group is listed where its first item stands, once.
        if (!listed.insert(*key_of[i]).second) continue;
        std::vector<std::size_t>& group = members.at(*key_of[i]);
        std::stable_sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) {
            return *quarter_index(identities[a]->quarter) < *quarter_index(identities[b]->quarter);
        });
        const std::size_t number = listed.size() - 1;
        for (std::size_t k = 0; k < group.size(); ++k) {
            YearTurn turn{group[k], number, true, identities[group[k]]->quarter, {}, {}};
            for (const std::size_t other : group)
                if (other != turn.item && identities[other]->quarter == turn.quarter)
                    turn.same_quarter.push_back(other);
            turn.chained = turn.same_quarter.empty();
            turn.mark =
                "Group " + std::to_string(number + 1) + ": " + turn.quarter +
                (turn.chained ? ", " + std::to_string(k + 1) + " of " + std::to_string(group.size())
                              : " given twice, forecast alone");
            turns.push_back(std::move(turn));
        }
    }
    return turns;
}

}  // namespace corvantis

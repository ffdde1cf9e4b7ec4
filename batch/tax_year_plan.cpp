#include "batch/tax_year_plan.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

namespace corvantis {

namespace {

constexpr std::array<std::string_view, 4> QUARTERS{"Q1", "Q2", "Q3", "Q4"};
// The forms in the order a deductor files them within a quarter; any other comes after them.
constexpr std::array<std::string_view, 2> FORMS{"140", "144"};

// The quarter's place in the year, or none for a quarter other than Q1 to Q4.
std::optional<std::size_t> quarter_index(std::string_view quarter) {
    const auto it = std::find(QUARTERS.begin(), QUARTERS.end(), quarter);
    if (it == QUARTERS.end()) return std::nullopt;
    return static_cast<std::size_t>(it - QUARTERS.begin());
}

// The form's place in filing order.
std::size_t form_rank(std::string_view form) {
    return static_cast<std::size_t>(std::find(FORMS.begin(), FORMS.end(), form) - FORMS.begin());
}

using GroupKey = std::tuple<std::string, std::string, std::string>;  // TAN, form, tax year

// Where a statement comes in its deductor's filing order: tax year, quarter, form.
auto filing_place(const StatementIdentity& id) {
    return std::make_tuple(id.tax_year, *quarter_index(id.quarter), form_rank(id.form), id.form);
}

}  // namespace

std::vector<YearTurn> plan_tax_year(
    const std::vector<std::optional<StatementIdentity>>& identities) {
    // The deductor's statements and the items of each possible group, in the run's order.
    std::map<std::string, std::vector<std::size_t>> by_tan;
    std::map<GroupKey, std::vector<std::size_t>> members;
    std::vector<std::optional<GroupKey>> key_of(identities.size());
    for (std::size_t i = 0; i < identities.size(); ++i) {
        const auto& id = identities[i];
        if (!id || id->tan.empty() || id->tax_year.empty() || !quarter_index(id->quarter)) continue;
        key_of[i] = GroupKey{id->tan, id->form, id->tax_year};
        members[*key_of[i]].push_back(i);
        by_tan[id->tan].push_back(i);
    }

    std::vector<YearTurn> turns;
    std::set<std::string> listed;
    std::map<GroupKey, std::size_t> group_number;
    std::map<GroupKey, std::size_t> placed;  // of each group, its items run so far
    for (std::size_t i = 0; i < identities.size(); ++i) {
        if (!key_of[i] || by_tan.at(identities[i]->tan).size() < 2) {
            turns.push_back(YearTurn::alone(i));
            continue;
        }
        // A deductor's statements are listed where its first item stands, once.
        if (!listed.insert(identities[i]->tan).second) continue;
        std::vector<std::size_t>& statements = by_tan.at(identities[i]->tan);
        std::stable_sort(statements.begin(), statements.end(), [&](std::size_t a, std::size_t b) {
            return filing_place(*identities[a]) < filing_place(*identities[b]);
        });
        const std::size_t first_turn = turns.size();
        for (const std::size_t item : statements) {
            const GroupKey& key = *key_of[item];
            const std::vector<std::size_t>& group = members.at(key);
            YearTurn turn = YearTurn::alone(item);
            turn.quarter = identities[item]->quarter;
            turn.deductor = listed.size() - 1;
            for (const std::size_t other : group)
                if (other != item && identities[other]->quarter == turn.quarter)
                    turn.same_quarter.push_back(other);
            turn.pooled = turn.same_quarter.empty();
            if (group.size() > 1) {
                const auto [at, added] = group_number.try_emplace(key, group_number.size());
                turn.group = at->second;
                turn.chained = turn.same_quarter.empty();
                const std::size_t place = ++placed[key];
                turn.mark = "Group " + std::to_string(turn.group + 1) + ": " + turn.quarter +
                            (turn.chained ? ", " + std::to_string(place) + " of " +
                                                std::to_string(group.size())
                                          : " given twice, forecast alone");
            }
            turns.push_back(std::move(turn));
        }
        // A deductor with fewer than two statements that draw on each other's deposits has none
        // to draw on.
        const auto pooled = std::count_if(turns.begin() + static_cast<std::ptrdiff_t>(first_turn),
                                          turns.end(), [](const YearTurn& t) { return t.pooled; });
        if (pooled < 2)
            for (std::size_t k = first_turn; k < turns.size(); ++k) turns[k].pooled = false;
    }
    return turns;
}

std::vector<std::size_t> unit_starts(const std::vector<YearTurn>& turns) {
    std::map<std::size_t, std::size_t> last_of_group, last_of_deductor;
    for (std::size_t k = 0; k < turns.size(); ++k) {
        if (turns[k].group != YearTurn::ALONE) last_of_group[turns[k].group] = k;
        if (turns[k].deductor != YearTurn::ALONE) last_of_deductor[turns[k].deductor] = k;
    }
    std::vector<std::size_t> starts;
    std::size_t open_until = 0;  // the last turn of a unit begun before
    for (std::size_t k = 0; k < turns.size(); ++k) {
        if (k == 0 || k > open_until) starts.push_back(k);
        if (turns[k].group != YearTurn::ALONE)
            open_until = std::max(open_until, last_of_group[turns[k].group]);
        if (turns[k].deductor != YearTurn::ALONE)
            open_until = std::max(open_until, last_of_deductor[turns[k].deductor]);
    }
    return starts;
}

}  // namespace corvantis

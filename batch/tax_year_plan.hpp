// The order of a run taken by tax year: the statements of one deductor TAN, form and tax year
// form a group, forecast one after another in quarter order, each drawing on the quarters
// before it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "forecast/statement_identity.hpp"

namespace corvantis {

// One statement's turn in a run taken by tax year.
struct YearTurn {
    static constexpr std::size_t ALONE = static_cast<std::size_t>(-1);

    std::size_t item = 0;       // its place in the run as given
    std::size_t group = ALONE;  // its group, numbered from 0 in order of first appearance
    // Draws on the group's earlier quarters and adds to them; false for a statement whose
    // quarter the group holds twice, which is forecast alone.
    bool chained = false;
    std::string quarter;
    std::vector<std::size_t> same_quarter;  // the other items of a quarter held twice
    std::string mark;                       // how the portfolio marks its group; empty when alone
};

// Orders a run by tax year. `identities` are those of the run's items, in the order given, none
// for an item whose header cannot be read. Items with a TAN, form and tax year in common and a
// quarter Q1 to Q4 form a group, listed where its first item stands, in quarter order (the run's
// order among equal quarters). An item without a TAN or tax year, with another quarter, or
// alone in its group keeps its place and is not chained.
std::vector<YearTurn> plan_tax_year(
    const std::vector<std::optional<StatementIdentity>>& identities);

}  // namespace corvantis

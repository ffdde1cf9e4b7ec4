// The order of a run taken by tax year: a deductor's statements run together, in filing order,
// so that each draws on the deposits the ones before it drew on; the statements of one deductor
// TAN, form and tax year form a group, each drawing on the quarters before it.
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
    std::size_t group = ALONE;  // its group, numbered from 0 in the order run
    // Draws on the group's earlier quarters and adds to them; false for a statement whose
    // quarter the group holds twice, which is forecast alone.
    bool chained = false;
    std::string quarter;
    std::vector<std::size_t> same_quarter;  // the other items of a quarter held twice
    std::string mark;                       // how the portfolio marks its group; empty when alone
    // Its deductor among the run's deductors of more than one statement, numbered from 0 in
    // the order run; ALONE for a statement taken alone.
    std::size_t deductor = ALONE;
    // Draws on the deposits of the deductor's statements before it and adds to them: false for
    // a quarter held twice, and for a deductor with fewer than two statements that are.
    bool pooled = false;

    // The turn of item `i` taken alone.
    static YearTurn alone(std::size_t i) {
        YearTurn turn;
        turn.item = i;
        return turn;
    }
};

// Orders a run by tax year. `identities` are those of the run's items, in the order given, none
// for an item whose header cannot be read. Items with a TAN, a tax year and a quarter Q1 to Q4
// are the deductor's statements: those of a TAN given more than once run together where its
// first item stands, in filing order (tax year, quarter, Form 140 before Form 144, then the
// run's order). Of them, items with a form and tax year in common form a group. An item without
// a TAN or tax year, with another quarter, or alone for its TAN keeps its place and is taken
// alone; an item alone in its group is not chained.
std::vector<YearTurn> plan_tax_year(
    const std::vector<std::optional<StatementIdentity>>& identities);

// Where each unit of `turns` that must run one after another begins, in turn order: the turns
// of a tax-year group, and all the turns of a deductor (they draw on each other's deposits),
// are one unit; every other statement is a unit of its own. Units may run at once.
std::vector<std::size_t> unit_starts(const std::vector<YearTurn>& turns);

}  // namespace corvantis

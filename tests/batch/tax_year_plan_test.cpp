// The order of a run taken by tax year: a deductor's statements together in filing order, groups
// by TAN, form and year.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "batch/tax_year_plan.hpp"

namespace corvantis {
namespace {

// Gives an optional so that cases can list these beside std::nullopt, which stands for a statement
// that could not be read. The defaults put every statement in the same form and year, so a case
// spells those out only where they differ.
std::optional<StatementIdentity> id(const std::string& tan, const std::string& quarter,
                                    const std::string& form = "140",
                                    const std::string& year = "202627") {
    StatementIdentity identity;
    identity.tan = tan;
    identity.form = form;
    identity.tax_year = year;
    identity.quarter = quarter;
    return identity;
}

// `item` is an index into the case's identities, while the place in `turns` is the running order:
// {2, true, ...} listed first means identities[2] runs first. A turn that is not chained can still
// carry a mark, as a quarter given twice does.
struct Expected {
    std::size_t item;
    bool chained;
    std::string mark;
};

// In the first case A stands at 0, 2 and 4 and runs as 2, 4, 0 from the place of its first
// statement; U follows, then B's pair as 5, 3. Both copies of a repeated quarter still count
// towards the group's size, so the Q3 after Q1 and two Q2s is "4 of 4".
TEST(TaxYearPlan, DeductorsRunInFilingOrderWhereTheirFirstStatementStands) {
    struct Case {
        std::string label;
        std::vector<std::optional<StatementIdentity>> identities;
        std::vector<Expected> turns;
        std::vector<bool> pooled;  // per turn: draws on the deductor's deposits
        // The turns where a unit that runs one after another begins (a deductor's turns draw
        // on each other's deposits, so they are one unit even when no group holds them).
        std::vector<std::size_t> units;
    } cases[] = {
        {"a group's quarters sorted, others keep their place",
         {id("A", "Q3"), id("U", "Q1"), id("A", "Q1"), id("B", "Q2"), id("A", "Q2"), id("B", "Q1")},
         {{2, true, "Group 1: Q1, 1 of 3"},
          {4, true, "Group 1: Q2, 2 of 3"},
          {0, true, "Group 1: Q3, 3 of 3"},
          {1, false, ""},
          {5, true, "Group 2: Q1, 1 of 2"},
          {3, true, "Group 2: Q2, 2 of 2"}},
         {true, true, true, false, true, true},
         {0, 3, 4}},
        {"another form or year is another group, in filing order; alone is not chained",
         {id("A", "Q2"), id("A", "Q1", "144"), id("A", "Q1", "140", "202526")},
         {{2, false, ""}, {1, false, ""}, {0, false, ""}},
         {true, true, true},
         {0}},
        {"a deductor's forms interleave by quarter, Form 140 first",
         {id("A", "Q2", "144"), id("U", "Q1"), id("A", "Q1"), id("A", "Q2"), id("A", "Q1", "144")},
         {{2, true, "Group 1: Q1, 1 of 2"},
          {4, true, "Group 2: Q1, 1 of 2"},
          {3, true, "Group 1: Q2, 2 of 2"},
          {0, true, "Group 2: Q2, 2 of 2"},
          {1, false, ""}},
         {true, true, true, true, false},
         {0, 4}},
        {"a quarter given twice is forecast alone, the others chain",
         {id("A", "Q2"), id("A", "Q1"), id("A", "Q2"), id("A", "Q3")},
         {{1, true, "Group 1: Q1, 1 of 4"},
          {0, false, "Group 1: Q2 given twice, forecast alone"},
          {2, false, "Group 1: Q2 given twice, forecast alone"},
          {3, true, "Group 1: Q3, 4 of 4"}},
         {true, false, false, true},
         {0}},
        {"unreadable, no TAN or another quarter: alone",
         {std::nullopt, id("", "Q1"), id("", "Q2"), id("A", "Q5"), id("A", "Q1")},
         {{0, false, ""}, {1, false, ""}, {2, false, ""}, {3, false, ""}, {4, false, ""}},
         {false, false, false, false, false},
         {0, 1, 2, 3, 4}},
        {"a deductor's only other statements are one quarter given twice: none pooled",
         {id("A", "Q1"), id("A", "Q1"), id("A", "Q1", "144")},
         {{0, false, "Group 1: Q1 given twice, forecast alone"},
          {1, false, "Group 1: Q1 given twice, forecast alone"},
          {2, false, ""}},
         {false, false, false},
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<YearTurn> turns = plan_tax_year(c.identities);
        // Stops here on a wrong count, because the loop below indexes the expected turns and
        // pooled flags by k.
        ASSERT_EQ(turns.size(), c.turns.size());
        for (std::size_t k = 0; k < turns.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(turns[k].item, c.turns[k].item);
            EXPECT_EQ(turns[k].chained, c.turns[k].chained);
            EXPECT_EQ(turns[k].mark, c.turns[k].mark);
            // Pooled is not the same as chained: A's single statements in three different groups
            // are unchained yet pooled. In the last case the lone Form 144 is not pooled, since
            // the deductor's other statements are one quarter given twice.
            EXPECT_EQ(turns[k].pooled, c.pooled[k]);
        }
        // These are positions among the turns, not item numbers. {0, 3, 4} means A takes turns 0
        // to 2, U turn 3 and B the rest. Two statements with an empty TAN are not taken for one
        // deductor, so each begins its own unit.
        EXPECT_EQ(unit_starts(turns), c.units);
    }
}

}  // namespace
}  // namespace corvantis

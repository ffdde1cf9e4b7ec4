// The order of a run taken by tax year: groups by TAN, form and year, quarters in order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "batch/tax_year_plan.hpp"

namespace corvantis {
namespace {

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

struct Expected {
    std::size_t item;
    bool chained;
    std::string mark;
};

TEST(TaxYearPlan, GroupsRunInQuarterOrderWhereTheirFirstStatementStands) {
    struct Case {
        std::string label;
        std::vector<std::optional<StatementIdentity>> identities;
        std::vector<Expected> turns;
    } cases[] = {
        {"a group's quarters sorted, others keep their place",
         {id("A", "Q3"), id("U", "Q1"), id("A", "Q1"), id("B", "Q2"), id("A", "Q2"), id("B", "Q1")},
         {{2, true, "Group 1: Q1, 1 of 3"},
          {4, true, "Group 1: Q2, 2 of 3"},
          {0, true, "Group 1: Q3, 3 of 3"},
          {1, false, ""},
          {5, true, "Group 2: Q1, 1 of 2"},
          {3, true, "Group 2: Q2, 2 of 2"}}},
        {"another form or year is another group; alone is not chained",
         {id("A", "Q2"), id("A", "Q1", "144"), id("A", "Q1", "140", "202526")},
         {{0, false, ""}, {1, false, ""}, {2, false, ""}}},
        {"a quarter given twice is forecast alone, the others chain",
         {id("A", "Q2"), id("A", "Q1"), id("A", "Q2"), id("A", "Q3")},
         {{1, true, "Group 1: Q1, 1 of 4"},
          {0, false, "Group 1: Q2 given twice, forecast alone"},
          {2, false, "Group 1: Q2 given twice, forecast alone"},
          {3, true, "Group 1: Q3, 4 of 4"}}},
        {"unreadable, no TAN or another quarter: alone",
         {std::nullopt, id("", "Q1"), id("", "Q2"), id("A", "Q5"), id("A", "Q1")},
         {{0, false, ""}, {1, false, ""}, {2, false, ""}, {3, false, ""}, {4, false, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<YearTurn> turns = plan_tax_year(c.identities);
        ASSERT_EQ(turns.size(), c.turns.size());
        for (std::size_t k = 0; k < turns.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(turns[k].item, c.turns[k].item);
            EXPECT_EQ(turns[k].chained, c.turns[k].chained);
            EXPECT_EQ(turns[k].mark, c.turns[k].mark);
        }
    }
}

}  // namespace
}  // namespace corvantis

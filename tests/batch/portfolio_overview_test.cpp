// The portfolio's first sheet, Overview: the statements with the largest net payable, found by
// formulas over the sheet Portfolio (ties in the order run, the failed ones never), with the
// right figures stored before any recalculation, and two charts whose ranges are the list and
// the Portfolio's total row. LibreOffice's own recalculation is checked in
// tests/libreoffice/portfolio_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/portfolio.hpp"
#include "report/workbook_reader.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::Workbook;
using test::XSheet;

const LocalTime NOW{Date{std::chrono::year{2026}, std::chrono::month{7}, std::chrono::day{31}}, 9,
                    0, 0};

StatementOutcome forecast(const std::string& name, double net) {
    StatementOutcome o;
    o.statement = name;
    o.identity.deductor = "Deductor of " + name;
    o.report_path = name + ".xlsx";
    o.totals.sd = net / 2;
    o.totals.fee = net / 2;
    o.totals.net = net;
    return o;
}

std::vector<StatementOutcome> with_failed(std::vector<StatementOutcome> outcomes, std::size_t at) {
    StatementOutcome failed;
    failed.statement = "failed.txt";
    failed.error = "This is a folder, not a statement file.";
    outcomes.insert(outcomes.begin() + static_cast<std::ptrdiff_t>(at), failed);
    return outcomes;
}

// The cell of column `col` and sheet row `row`; the statement named by number `i`. (Built piece
// by piece: g++ 12 warns falsely on "x" + std::to_string(...).)
std::string at(char col, std::size_t row) {
    std::string ref(1, col);
    ref += std::to_string(row);
    return ref;
}
std::string name_of(std::size_t i) {
    std::string name = "s";
    name += std::to_string(i);
    name += ".txt";
    return name;
}

// The <c:f> references of a chart part: categories, then values.
std::vector<std::string> chart_refs(const std::string& chart) {
    std::vector<std::string> refs;
    for (std::size_t at = 0; (at = chart.find("<c:f>", at)) != std::string::npos; ++at)
        refs.push_back(chart.substr(at + 5, chart.find("</c:f>", at) - at - 5));
    return refs;
}

TEST(PortfolioOverview, ListsTheLargestNetPayablesByFormulaTiesInRunOrder) {
    if (!test::have_xml_tools()) GTEST_SKIP() << "needs unzip and xmllint";
    test::TempDir dir;
    // Portfolio rows 5 to 10: a, the failed one, c, d, e, f.
    const auto outcomes =
        with_failed({forecast("a.txt", 500), forecast("c.txt", 900), forecast("d.txt", 500),
                     forecast("e.txt", 0), forecast("f.txt", 900)},
                    1);
    const auto path = dir.path / "p.xlsx";
    write_portfolio(outcomes, path, NOW);
    const Workbook book(path);
    ASSERT_EQ(book.sheet_names(), (std::vector<std::string>{"Overview", "Portfolio"}));
    const XSheet overview = book.sheet("Overview");
    const XSheet portfolio = book.sheet("Portfolio");

    // The figures stored for the file as it opens: largest first, ties in the order run.
    struct Line {
        std::string statement;
        double net;
        int row;
    };
    const std::vector<Line> want{{"c.txt", 900, 7},
                                 {"f.txt", 900, 10},
                                 {"a.txt", 500, 5},
                                 {"d.txt", 500, 8},
                                 {"e.txt", 0, 9}};
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(want[k].statement);
        const std::string r = std::to_string(6 + k);
        EXPECT_EQ(overview.number("A" + r), static_cast<double>(k + 1));
        EXPECT_EQ(overview.text("B" + r), want[k].statement);
        EXPECT_EQ(overview.text("C" + r), "Deductor of " + want[k].statement);
        EXPECT_EQ(overview.number("D" + r), want[k].net);
        EXPECT_EQ(overview.number("E" + r), want[k].row);
        // The row found is the Portfolio's row of that statement and amount.
        EXPECT_EQ(portfolio.text("A" + std::to_string(want[k].row)), want[k].statement);
        EXPECT_EQ(portfolio.number("O" + std::to_string(want[k].row)), want[k].net);

        // Every cell but the rank is a formula over the Portfolio's table: the k-th largest of
        // the net payable column's statement rows, and the look-ups by the row found.
        EXPECT_EQ(overview.at("D" + r).formula, "LARGE(Portfolio!$O$5:$O$10,A" + r + ")");
        EXPECT_EQ(overview.at("B" + r).formula, "INDEX(Portfolio!$A$1:$A$10,E" + r + ")");
        EXPECT_EQ(overview.at("C" + r).formula, "INDEX(Portfolio!$B$1:$B$10,E" + r + ")");
        const std::string& row = overview.at("E" + r).formula;
        EXPECT_NE(row.find("MATCH(D" + r + ",Portfolio!$O$5:$O$10,0)+4"), std::string::npos) << row;
        if (k > 0) {  // an amount equal to the line above is looked for below that line's row
            const std::string above = std::to_string(5 + k);
            EXPECT_EQ(
                row.rfind("IF(D" + r + "=D" + above + ",E" + above + "+MATCH(D" + r +
                              ",INDEX(Portfolio!$O$1:$O$10,E" + above + "+1):Portfolio!O10,0),",
                          0),
                0u)
                << row;
        }
    }
    EXPECT_EQ(portfolio.text("O4"), "Net payable, rounded to Rs 10");
    EXPECT_FALSE(overview.at("A11").present);  // no line for the failed statement

    // The bar chart draws the list; the column chart the Portfolio's total row, by kind.
    ASSERT_NE(book.part("xl/worksheets/_rels/sheet1.xml.rels").find("drawing1.xml"),
              std::string::npos);
    const std::string bars = book.part("xl/charts/chart1.xml");
    EXPECT_NE(bars.find("<c:barDir val=\"bar\"/>"), std::string::npos);
    EXPECT_EQ(chart_refs(bars),
              (std::vector<std::string>{"Overview!$B$6:$B$10", "Overview!$D$6:$D$10"}));
    const std::string kinds = book.part("xl/charts/chart2.xml");
    EXPECT_NE(kinds.find("<c:barDir val=\"col\"/>"), std::string::npos);
    EXPECT_EQ(chart_refs(kinds),
              (std::vector<std::string>{"Portfolio!$H$4:$N$4", "Portfolio!$H$11:$N$11"}));
    EXPECT_EQ(portfolio.text("A11"), "Total");
    EXPECT_EQ(portfolio.at("N11").formula, "SUM(N5:N10)");
    const std::vector<std::string> kinds_headers{"Short deduction (Rs)",
                                                 "Interest on short deduction (Rs)",
                                                 "Short payment (Rs)",
                                                 "Interest on short payment (Rs)",
                                                 "Interest on late deduction (Rs)",
                                                 "Interest on late payment (Rs)",
                                                 "Late filing fee (Rs)"};
    for (std::size_t c = 0; c < kinds_headers.size(); ++c)
        EXPECT_EQ(portfolio.text(std::string(1, static_cast<char>('H' + c)) + "4"),
                  kinds_headers[c]);
}

TEST(PortfolioOverview, ListsAtMostTwentyAndNothingWhenNoneWasForecast) {
    if (!test::have_xml_tools()) GTEST_SKIP() << "needs unzip and xmllint";
    struct Case {
        std::string label;
        std::size_t forecast;
        std::size_t listed;
        std::string title;  // A4
    };
    const std::vector<Case> cases{
        {"one", 1, 1, "Net payable by statement, the largest first"},
        {"twenty", 20, 20, "Net payable by statement, the largest first"},
        {"twenty-five", 25, 20,
         "Net payable by statement: the 20 largest of 25 statements forecast"},
        {"none", 0, 0, "No statement was forecast: there is nothing to chart."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        std::vector<StatementOutcome> outcomes;
        for (std::size_t i = 0; i < c.forecast; ++i)  // the later, the larger
            outcomes.push_back(forecast(name_of(i), 10.0 * i));
        outcomes = with_failed(outcomes, 0);
        const auto path = dir.path / "p.xlsx";
        write_portfolio(outcomes, path, NOW);
        const Workbook book(path);
        const XSheet overview = book.sheet("Overview");
        EXPECT_EQ(overview.text("A4"), c.title);
        for (std::size_t k = 0; k < c.listed; ++k)
            EXPECT_EQ(overview.text(at('B', 6 + k)), name_of(c.forecast - 1 - k));
        EXPECT_FALSE(overview.at(at('B', 6 + c.listed)).present);
        const std::string bars = book.part("xl/charts/chart1.xml");
        if (c.listed == 0) {
            EXPECT_EQ(bars, "");
            continue;
        }
        const std::string last = std::to_string(5 + c.listed);
        EXPECT_EQ(chart_refs(bars), (std::vector<std::string>{"Overview!$B$6:$B$" + last,
                                                              "Overview!$D$6:$D$" + last}));
    }
}

// A portfolio of nothing is refused rather than written with its total over its first row.
TEST(Portfolio, RefusesToBeWrittenWithoutStatements) {
    test::TempDir dir;
    const auto path = dir.path / "p.xlsx";
    EXPECT_THROW(write_portfolio({}, path, NOW), Error);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace corvantis

// What the later quarters of a tax year learn from the earlier ones: their shares, and what was
// not carried (a quarter given twice, a statement that failed).
#include <gtest/gtest.h>

#include "batch/year_chain.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

std::string quarter_statement(const std::string& quarter) {
    return test::statement({test::fh(), test::bh("1", "140", quarter), test::cd(1, 0, "0")});
}

TEST(YearChain, LaterQuartersDrawOnWhatWasCarriedAndLearnWhatWasNot) {
    test::TempDir dir;
    const std::vector<std::string> shown{"q1.txt", "q1 corrected.txt", "q2.txt", "q3.txt",
                                         "q4.txt"};
    const std::vector<std::string> quarters{"Q1", "Q1", "Q2", "Q3", "Q4"};
    std::vector<std::filesystem::path> paths;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        paths.push_back(dir.path / shown[i]);
        test::write_file(paths.back(), quarter_statement(quarters[i]));
    }
    YearChain chain(paths, shown, true);
    ASSERT_EQ(chain.turns().size(), 5u);

    // The two Q1 statements stand alone, each told of the other.
    for (std::size_t k : {0u, 1u}) {
        const TaxYearPart part = chain.part(k);
        ASSERT_NE(part.earlier, nullptr);
        EXPECT_FALSE(part.keep_share);
        EXPECT_TRUE(part.earlier->statements.empty());
        ASSERT_EQ(part.earlier->notices.size(), 1u);
        EXPECT_NE(part.earlier->notices[0].issue.find(k == 0 ? "(q1 corrected.txt)" : "(q1.txt)"),
                  std::string::npos);
        chain.done(k, nullptr, "not needed");
    }
    // Q2 learns once that Q1 was left out, and leaves its share; Q3 fails.
    Result q2;
    q2.year_share.certificate_use["LDC1"] = 1000;
    EXPECT_TRUE(chain.part(2).keep_share);
    chain.done(2, &q2);
    chain.done(3, nullptr, "Cannot read the file");

    const EarlierQuarters& q4 = *chain.part(4).earlier;
    ASSERT_EQ(q4.statements.size(), 1u);
    EXPECT_EQ(q4.statements[0].source, "q2.txt");
    EXPECT_EQ(q4.certificate_use.at("LDC1"), 1000);
    ASSERT_EQ(q4.notices.size(), 2u);
    EXPECT_EQ(q4.notices[0].issue,
              "Q1 is given more than once in this run (q1.txt, q1 corrected.txt): its certificate "
              "use, payments and challan balance used are not carried into this forecast");
    EXPECT_EQ(q4.notices[1].issue,
              "Q3 statement q3.txt could not be forecast (Cannot read the file): its certificate "
              "use, payments and challan balance used are not carried into this forecast");

    // Without the option: the order given, nothing carried.
    const YearChain plain(paths, shown, false);
    ASSERT_EQ(plain.size(), 5u);
    EXPECT_EQ(plain.unit_starts(), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    for (std::size_t k = 0; k < plain.size(); ++k) {
        EXPECT_EQ(plain.item(k), k);
        EXPECT_EQ(plain.mark(k), "");
        EXPECT_EQ(plain.part(k).earlier, nullptr);
        EXPECT_EQ(plain.part(k).deposits, nullptr);
        EXPECT_FALSE(plain.part(k).keep_share);
    }
}

}  // namespace
}  // namespace corvantis

// A deductor's quarters forecast in turn: certificate use carried into the later quarters, and
// annual thresholds that only the year's payments cross.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "forecast/analyse.hpp"
#include "settings/load_settings.hpp"
#include "statement/parse_file.hpp"
#include "support/result_dump.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::bh;
using test::cd;
using test::dd;
using test::fh;
using test::Line;

constexpr const char* COMPANY = "ABCCE1234F";
constexpr const char* PERSON = "ABCPE1234F";
constexpr const char* OTHER_PERSON = "ABCPK5678L";
constexpr std::size_t REMARK = 31, CERT = 32;
const LocalTime NOW{Date{std::chrono::year{2027}, std::chrono::month{5}, std::chrono::day{20}}, 10,
                    30, 0};

// A payment date in the middle of each quarter.
const std::map<std::string, std::string> PAY_DATE{
    {"Q1", "15052026"}, {"Q2", "14082026"}, {"Q3", "16112026"}, {"Q4", "15022027"}};

// A row under a certificate (section 1024, 2% by the Act), at the certificate's rate.
Line cert_row(const std::string& quarter, const std::string& cert, const std::string& amount) {
    return dd(0, COMPANY, "Certified Co", "1024", PAY_DATE.at(quarter), amount, "0")
        .set(REMARK, "A")
        .set(CERT, cert);
}

// A row of section 1027 (annual threshold Rs 50,000).
Line plain_row(const std::string& quarter, const std::string& pan, const std::string& amount,
               const std::string& tds) {
    return dd(0, pan, "Payee " + pan, "1027", PAY_DATE.at(quarter), amount, tds);
}

// A quarter's statement: one challan holding the rows.
std::string quarter_statement(const std::string& quarter, std::vector<Line> rows) {
    std::vector<Line> lines{fh(), bh("1", "140", quarter),
                            cd(1, static_cast<int>(rows.size()), "0")};
    int serial = 0;
    for (Line& r : rows) lines.push_back(r.set(3, std::to_string(++serial)));
    return test::statement(lines);
}

Result forecast(const std::string& text, const Settings& settings, const TaxYearPart& year = {}) {
    return analyse_records(parse_text(text), "/tmp/q.txt", settings, NOW, no_progress(), year);
}

const std::string CERTIFICATES = R"({"certificates": {
    "LDC1": {"rate": 0.5, "limit": 100000, "consumed_before": 5000},
    "LDC2": {"rate": 1, "limit": 50000},
    "LATER": {"rate": 0.5, "limit": 100000, "from": "2026-10-01", "to": "2027-03-31"}}})";

struct QuarterRows {
    std::string quarter;
    std::vector<std::pair<std::string, std::string>> rows;  // certificate, amount
    double tds_required;  // hand-computed: the quarter's TDS required over its rows
};

struct ChainCase {
    std::string label;
    std::vector<QuarterRows> quarters;
};

// Each quarter forecast with the quarters before it gives what a forecast alone gives with the
// earlier use typed into consumed_before, and the TDS worked out by hand. LDC1 starts with Rs
// 5,000 used before the year: Rs 95,000 of its limit is left.
TEST(TaxYear, CertificateUseCarriedEqualsTypingItIntoTheSettings) {
    const std::vector<ChainCase> cases{
        {"limit used up inside Q1",
         {{"Q1", {{"LDC1", "80000"}, {"LDC1", "50000"}}, 400 + 75 + 700},
          {"Q2", {{"LDC1", "40000"}}, 800}}},
        {"limit used up across Q1 and Q2",
         {{"Q1", {{"LDC1", "70000"}}, 350}, {"Q2", {{"LDC1", "50000"}}, 125 + 500}}},
        {"limit met exactly in Q3",
         {{"Q1", {{"LDC1", "40000"}}, 200},
          {"Q2", {{"LDC1", "30000"}}, 150},
          {"Q3", {{"LDC1", "25000"}}, 125},
          {"Q4", {{"LDC1", "10000"}}, 200}}},
        {"certificate valid only from mid-year",
         {{"Q1", {{"LATER", "60000"}}, 1200},
          {"Q3", {{"LATER", "60000"}}, 300},
          {"Q4", {{"LATER", "60000"}}, 200 + 400}}},
        {"two certificates",
         {{"Q1", {{"LDC1", "90000"}, {"LDC2", "40000"}}, 450 + 400},
          {"Q2", {{"LDC1", "20000"}, {"LDC2", "20000"}}, (25 + 300) + (100 + 200)}}},
    };
    const Settings settings = test::settings_with(CERTIFICATES);
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.label);
        EarlierQuarters earlier;
        std::map<std::string, double> typed{{"LDC1", 5000}, {"LDC2", 0}, {"LATER", 0}};
        for (const QuarterRows& q : c.quarters) {
            SCOPED_TRACE(q.quarter);
            std::vector<Line> rows;
            for (const auto& [cert, amount] : q.rows)
                rows.push_back(cert_row(q.quarter, cert, amount));
            const std::string text = quarter_statement(q.quarter, rows);

            Result chained = forecast(text, settings, {&earlier, true});
            std::string patch = R"({"certificates": {)";
            patch += R"("LDC1": {"rate": 0.5, "limit": 100000, "consumed_before": )" +
                     std::to_string(typed["LDC1"]) + "},";
            patch += R"("LDC2": {"rate": 1, "limit": 50000, "consumed_before": )" +
                     std::to_string(typed["LDC2"]) + "},";
            patch += R"("LATER": {"rate": 0.5, "limit": 100000, "from": "2026-10-01",
                         "to": "2027-03-31", "consumed_before": )" +
                     std::to_string(typed["LATER"]) + "}}}";
            const Result alone = forecast(text, test::settings_with(patch));

            double tds_required = 0;
            for (const ShortDeductionRow& sd : chained.sd) tds_required += sd.tds_required;
            EXPECT_DOUBLE_EQ(tds_required, q.tds_required);
            EXPECT_EQ(chained.tax_year_note.empty(), earlier.statements.empty());
            chained.tax_year_note.clear();
            EXPECT_EQ(test::dump_result(chained), test::dump_result(alone));

            for (const auto& [cert, used] : chained.year_share.certificate_use) typed[cert] += used;
            add_quarter(earlier, q.quarter, q.quarter + ".txt", chained.year_share);
        }
    }
}

TEST(TaxYear, NoteNamesTheEarlierStatementsAndTheUseCarried) {
    const Settings settings = test::settings_with(CERTIFICATES);
    EarlierQuarters earlier;
    const Result q1 = forecast(
        quarter_statement("Q1", {cert_row("Q1", "LDC1", "80000"), cert_row("Q1", "LATER", "1000")}),
        settings, {&earlier, true});
    // A row outside its certificate's validity consumes nothing, and only what was consumed
    // is carried.
    EXPECT_EQ(q1.year_share.certificate_use, (std::map<std::string, double>{{"LDC1", 80000}}));
    EXPECT_EQ(q1.tax_year_note, "");
    add_quarter(earlier, "Q1", "in/Q1 2026.txt", q1.year_share);
    const Result q2 =
        forecast(quarter_statement("Q2", {cert_row("Q2", "LDC1", "1000")}), settings, {&earlier});
    EXPECT_EQ(q2.tax_year_note,
              "Tax year: this forecast draws on the earlier quarters of the same TAN, form and "
              "year in this run: Q1 (in/Q1 2026.txt). Certificate use carried into "
              "consumed_before: LDC1 Rs 80,000.00. Annual thresholds count those quarters' "
              "payments too.");
    // Without a tax year nothing is kept.
    EXPECT_TRUE(forecast(quarter_statement("Q1", {cert_row("Q1", "LDC1", "80000")}), settings)
                    .year_share.certificate_use.empty());
}

std::vector<WarningRow> year_warnings(const Result& result) {
    std::vector<WarningRow> out;
    for (const WarningRow& w : result.warnings)
        if (w.area == TAX_YEAR_AREA) out.push_back(w);
    return out;
}

// Section 1027's threshold of Rs 50,000 counts the year: rows without TDS that each quarter
// passes within it are warned about in the quarter whose payments cross it, and later ones.
TEST(TaxYear, AnnualThresholdCrossedOverTheQuarters) {
    const Settings settings = default_settings();
    EarlierQuarters earlier;
    const auto quarter = [&](const std::string& q, std::vector<Line> rows) {
        Result r = forecast(quarter_statement(q, std::move(rows)), settings, {&earlier, true});
        add_quarter(earlier, q, q + ".txt", r.year_share);
        return r;
    };
    const Result q1 = quarter("Q1", {plain_row("Q1", PERSON, "30000", "0"),
                                     plain_row("Q1", OTHER_PERSON, "30000", "3000")});
    EXPECT_TRUE(q1.sd.empty());
    EXPECT_TRUE(year_warnings(q1).empty());

    // Rs 55,000 over Q1 and Q2: both rows without TDS passed in their own statement. The other
    // PAN had TDS deducted: no warning.
    const Result q2 = quarter("Q2", {plain_row("Q2", PERSON, "25000", "0"),
                                     plain_row("Q2", OTHER_PERSON, "30000", "3000")});
    EXPECT_TRUE(q2.sd.empty());  // the single statement's rules stay as they are
    const std::vector<WarningRow> q2_warnings = year_warnings(q2);
    ASSERT_EQ(q2_warnings.size(), 1u);
    const WarningRow& w = q2_warnings[0];
    EXPECT_EQ(w.severity, Severity::Medium);
    EXPECT_EQ(w.pan, PERSON);
    EXPECT_EQ(w.issue,
              "Annual threshold crossed over the year: Rs 55,000.00 paid to this PAN under 1027 "
              "in Q1, Q2 exceeds threshold Rs 50,000; 2 rows without TDS passed within the "
              "threshold in its own statement");
    EXPECT_EQ(std::get<double>(w.cd), 1);
    EXPECT_EQ(std::get<double>(w.dd), 1);

    // Q3 adds one more such row: warned about alone. Q4 pays the PAN with TDS: nothing new.
    const Result q3 = quarter("Q3", {plain_row("Q3", PERSON, "10000", "0")});
    ASSERT_EQ(year_warnings(q3).size(), 1u);
    EXPECT_NE(year_warnings(q3)[0].issue.find("Rs 65,000.00 paid to this PAN under 1027 in Q1, "
                                              "Q2, Q3 exceeds threshold Rs 50,000; 1 row without"),
              std::string::npos);
    const Result q4 = quarter("Q4", {plain_row("Q4", PERSON, "10000", "1000")});
    EXPECT_TRUE(year_warnings(q4).empty());
}

TEST(TaxYear, NoticesOfWhatWasNotCarriedBecomeWarnings) {
    EarlierQuarters earlier;
    earlier.notices.push_back({"Q1 is given more than once", "Run only one"});
    const Result r = forecast(quarter_statement("Q2", {plain_row("Q2", PERSON, "100", "10")}),
                              default_settings(), {&earlier});
    const auto warnings = year_warnings(r);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].issue, "Q1 is given more than once");
    EXPECT_EQ(warnings[0].action, "Run only one");
    EXPECT_EQ(r.tax_year_note, "");  // nothing was drawn on
}

}  // namespace
}  // namespace corvantis

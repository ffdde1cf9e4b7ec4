// A statement's JSON line: its keys in the documented order, each figure under its own key (every
// figure differs, so a key wired to another's figure shows), whole numbers for counts, the verdict
// whether it has defaults by the window's banner rule before its status, the tax-year group last;
// a failed statement's line.
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "batch/json_line.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

// The whole line is compared as one string, so a moved key, a changed number format or a lost
// comma fails here. The form and tax year are also reworded on the way: 140 comes out as 140
// (26Q), and 202627 as 2026-27.
TEST(JsonLine, EveryFigureUnderItsKeyInOrder) {
    StatementOutcome o;
    o.statement = "q1.txt";
    o.report_path = "/r/q1_R.xlsx";
    o.identity.deductor = "Acme";
    o.identity.tan = "MUMA12345B";
    o.identity.form = "140";
    o.identity.tax_year = "202627";
    o.identity.quarter = "Q1";
    o.deductee_rows = 7;
    // sd, sd_int, sp, sp_int, lp, ld, fee, pan, high, net
    o.totals = {1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The High count in the line is the 11 given here. The 9 in the totals' high appears nowhere
    // in the expected text, so mixing up the two would show.
    o.warnings = {11, 12, 13, 14};
    // The line gives late deduction interest (6.0) before late payment interest (5.0), the reverse
    // of their order in the totals. Amounts keep a decimal even when whole, while the PAN error
    // rows, also held in the totals, print as a plain 8.
    const std::string want =
        R"j({"statement":"q1.txt","report":"/r/q1_R.xlsx","deductor":"Acme",)j"
        R"j("tan":"MUMA12345B","form":"140 (26Q)","tax_year":"2026-27","quarter":"Q1",)j"
        R"j("deductee_rows":7,"short_deduction":1.5,"short_deduction_interest":2.0,)j"
        R"j("short_payment":3.0,"short_payment_interest":4.0,"late_deduction_interest":6.0,)j"
        R"j("late_payment_interest":5.0,"late_filing_fee":7.0,"net_payable":10.0,)j"
        R"j("pan_error_rows":8,"warnings":{"high":11,"medium":12,"low":13,"info":14},)j"
        R"j("defaults_found":true,"status":"OK"})j";
    EXPECT_EQ(json_line(o), want);
    o.year_group = "Group 1: Q1, 1 of 2";
    const std::string grouped = json_line(o);
    // The search is for a comma directly followed by a quote, so the comma inside the group's own
    // text, which a space follows, is not taken for the start of the last key.
    EXPECT_EQ(grouped.substr(grouped.rfind(",\"")),
              R"j(,"tax_year_group":"Group 1: Q1, 1 of 2"})j");
}

// The JSON library writes infinity and NaN as null, so such figures have to become text before
// they reach it.
TEST(JsonLine, AFigureBeyondAnyNumberIsTheReportsTextNeverNull) {
    StatementOutcome o;
    o.statement = "q1.txt";
    o.totals.net = std::numeric_limits<double>::infinity();
    o.totals.sd = std::numeric_limits<double>::quiet_NaN();
    const std::string line = json_line(o);
    EXPECT_EQ(line.find("null"), std::string::npos) << line;
    EXPECT_NE(line.find(R"j("net_payable":"#NUM!")j"), std::string::npos) << line;
    EXPECT_NE(line.find(R"j("short_deduction":"#NUM!")j"), std::string::npos) << line;
}

TEST(JsonLine, AFailedStatementGivesItsError) {
    StatementOutcome o;
    o.statement = "bad.txt";
    o.error = "This is a folder, not a statement file.";
    EXPECT_EQ(json_line(o),
              R"j({"statement":"bad.txt","error":"This is a folder, not a statement file."})j");
}

TEST(JsonLine, DefaultsFoundByTheBannerRuleBeforeTheStatus) {
    struct Case {
        const char* name;
        double ReportTotals::*key;  // the one total above 0; none for all zero
        bool found;
    };
    const Case cases[] = {
        {"all zero", nullptr, false},
        {"short deduction", &ReportTotals::sd, true},
        {"short payment", &ReportTotals::sp, true},
        {"interest on late payment", &ReportTotals::lp, true},
        {"interest on late deduction", &ReportTotals::ld, true},
        {"late filing fee", &ReportTotals::fee, true},
        {"High warning", &ReportTotals::high, true},
        {"PAN error rows alone", &ReportTotals::pan, false},
        {"interest on short deduction alone", &ReportTotals::sd_int, false},
        {"interest on short payment alone", &ReportTotals::sp_int, false},
        {"net payable alone", &ReportTotals::net, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOutput output;
        output.report_path = "r.xlsx";
        // The output is new for each case, so no total carries over from the case before. A null
        // member pointer tests false and leaves the totals as they were built.
        if (c.key) output.totals.*c.key = 1;
        EXPECT_EQ(defaults_found(output.totals), c.found);
        // The ordered kind of JSON object keeps the keys as written; the plain kind sorts them by
        // name, and the position checks below would then say nothing about the line.
        const auto line =
            nlohmann::ordered_json::parse(json_line(forecast_outcome("s.txt", output)));
        EXPECT_EQ(line["defaults_found"], c.found);
        std::vector<std::string> keys;
        for (const auto& [key, value] : line.items()) keys.push_back(key);
        // Stops the test before the unsigned subtraction below could wrap round on a line with
        // fewer than three keys.
        ASSERT_GE(keys.size(), 3u);
        EXPECT_EQ(keys[keys.size() - 3], "warnings");
        EXPECT_EQ(keys[keys.size() - 2], "defaults_found");
        EXPECT_EQ(keys.back(), "status");
    }
    const auto failed = nlohmann::json::parse(json_line(failed_outcome("s.txt", "gone")));
    EXPECT_FALSE(failed.contains("defaults_found"));
}

}  // namespace
}  // namespace corvantis

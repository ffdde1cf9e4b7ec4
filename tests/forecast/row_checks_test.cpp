// The checks every deductee row goes through: dates, quarter, amounts, interest on late
// deduction and PAN errors, in one pass in file order.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "forecast/text_format.hpp"
#include "statement/value_forms.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using namespace std::chrono;
using test::bh;
using test::cd;
using test::dd;
using test::fh;
using test::Line;

// Position of the deduction date in a `Line`. `payment` writes this field by index because its
// `dd` call passes no deduction date.
constexpr std::size_t DED_DATE = 26;

// A Q1 2026-27 statement with one challan holding `rows`.
std::string q1_statement(const std::vector<Line>& rows, const std::string& quarter = "Q1") {
    // The challan's row count is taken from `rows.size()`, so it agrees with the rows that follow
    // however many a test passes in.
    std::vector<Line> lines{fh(), bh("1", "140", quarter),
                            cd(1, static_cast<int>(rows.size()), "0")};
    lines.insert(lines.end(), rows.begin(), rows.end());
    return test::statement(lines);
}

// Row 1 under section 1009 (no Section / PAN warning for it), deposited = TDS unless given.
Line payment(const std::string& pay, const std::string& ded, const std::string& amount,
             const std::string& tds, const std::string& deposited = "") {
    Line l = dd(1, "ABCPK1234F", "Ram", "1009", pay, amount, tds, deposited);
    // The date is written even when `ded` is empty. The cases with a missing deduction date depend
    // on this, since the field then holds an empty string and not what `dd` put there.
    return l.set(DED_DATE, ded);
}

// Gives challan/row, such as "1/2" for row 2 of challan 1. `std::get<double>` throws if either
// reference holds something other than a number, so a warning that is not tied to a numbered row
// fails the calling test.
std::string ref(const WarningRow& w) {
    return fmt_whole(std::get<double>(w.cd)) + "/" + fmt_whole(std::get<double>(w.dd));
}

// Issues of the warnings in `area`, in recorded order.
std::vector<std::string> issues_in(const Result& result, std::string_view area) {
    // Callers compare the whole vector, so an extra warning, a missing one or a changed order each
    // fail the test. The severity is put in front of the text so that it is checked too.
    std::vector<std::string> out;
    for (const WarningRow& w : result.warnings)
        if (w.area == area) out.push_back(std::string(severity_name(w.severity)) + ": " + w.issue);
    return out;
}

// The cases sit on the edges of Q1: 1 April and 30 June pass, while 31 March and 1 July are
// reported. An invalid date does not stop the quarter check: payment 31032026 with TDS 100 and no
// deduction date gives the High warning first and then the Medium one. The quarter "q1" is read as
// Q1, and "Q5" gives no quarter warning.
TEST(RowDates, MissingOrInvalidDatesAndTheQuarter) {
    // `tds` is part of the case because it decides whether an empty deduction date is an error:
    // with 0 it is accepted, with 100 it is reported. An empty payment date is reported even when
    // TDS is 0.
    struct Case {
        std::string pay, ded, tds, quarter;
        std::vector<std::string> issues;
    } cases[] = {
        {"", "05052026", "0", "Q1", {"High: Invalid date (payment '', deduction '05052026')"}},
        {"15052026", "", "0", "Q1", {}},  // no TDS, no deduction date needed
        {"15052026", "", "100", "Q1", {"High: Invalid date (payment '15052026', deduction '')"}},
        {"31022026",
         "05052026",
         "100",
         "Q1",
         {"High: Invalid date (payment '31022026', deduction '05052026')"}},
        {"", "", "0", "Q1", {"High: Invalid date (payment '', deduction '')"}},
        {"01042026", "01042026", "100", "Q1", {}},
        {"30062026", "30062026", "100", "Q1", {}},
        {"31032026",
         "31032026",
         "100",
         "Q1",
         {"Medium: Payment/credit date 31-Mar-2026 is outside Q1"}},
        {"01072026",
         "01072026",
         "100",
         "q1",
         {"Medium: Payment/credit date 01-Jul-2026 is outside Q1"}},
        {"15012027", "15012027", "100", "Q4", {}},
        {"31032026",
         "",
         "100",
         "Q1",
         {"High: Invalid date (payment '31032026', deduction '')",
          "Medium: Payment/credit date 31-Mar-2026 is outside Q1"}},
        {"31032020", "31032020", "100", "Q5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pay + " / " + c.ded + " / " + c.tds + " / " + c.quarter);
        const Result result =
            test::forecast_text(q1_statement({payment(c.pay, c.ded, "60000", c.tds)}, c.quarter));
        EXPECT_EQ(issues_in(result, "Dates"), c.issues);
        // Each date warning must lead back to its row by challan, row number, PAN and name. The
        // expected action follows from the severity: High means that a date itself must be
        // corrected, Medium that the date and the quarter do not agree.
        for (const WarningRow& w : result.warnings) {
            if (w.area != "Dates") continue;
            EXPECT_EQ(std::get<double>(w.cd), 1);
            EXPECT_EQ(std::get<double>(w.dd), 1);
            EXPECT_EQ(w.pan, "ABCPK1234F");
            EXPECT_EQ(w.name, "Ram");
            EXPECT_EQ(w.action, w.severity == Severity::High ? "Correct the date"
                                                             : "Check the quarter / date");
        }
    }
}

TEST(RowAmounts, TdsAgainstAmountAndDeposited) {
    struct Case {
        std::string amount, tds, deposited;
        std::vector<std::string> issues;
    } cases[] = {
        {"400", "500", "", {"High: TDS is more than the amount paid"}},
        {"0", "500", "", {}},
        {"500", "500", "", {}},
        {"-10", "5", "", {}},
        {"60000",
         "1000.00",
         "999.99",
         {"Medium: TDS deducted Rs 1,000.00 differs from TDS deposited Rs 999.99"}},
        {"60000", "1000.00", "1000.003", {}},
        {"2000000",
         "1234567.5",
         "0",
         {"Medium: TDS deducted Rs 1,234,567.50 differs from TDS deposited Rs 0.00"}},
        {"100",
         "200",
         "150",
         {"High: TDS is more than the amount paid",
          "Medium: TDS deducted Rs 200.00 differs from TDS deposited Rs 150.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount + " / " + c.tds + " / " + c.deposited);
        Line row = payment("15052026", "15052026", c.amount, c.tds, c.deposited);
        // Puts an explicit zero in field 24 for the case that expects "TDS deposited Rs 0.00". An
        // empty `deposited` means something else here: the same figure as the TDS.
        if (c.deposited == "0") row.set(24, "0");
        const Result result = test::forecast_text(q1_statement({row}));
        EXPECT_EQ(issues_in(result, "Amount"), c.issues);
    }
}

// Months are counted by calendar month touched, both ends included: 31 March to 1 April is 2
// months, although only a day apart, and 15 May to 20 May is 1. Interest is TDS x 1% x months in
// whole rupees, so 1000 over 2 months gives 20. A row is left out when the deduction is not after
// the payment, when either date is missing or invalid, or when TDS is 0.
TEST(LateDeduction, InterestOnTheTdsDeducted) {
    struct Case {
        std::string pay, ded, tds, deposited;
        int months;  // 0: no row
        double interest;
    } cases[] = {
        {"31032026", "01042026", "1000", "", 2, 20},
        {"15052026", "20052026", "50", "", 0, 0},  // 0.5 rounds to 0: not listed
        {"15052026", "20052026", "150", "", 1, 2},
        {"15052026", "20052026", "250", "", 1, 2},      // halves to the even rupee
        {"15052026", "20052026", "1000", "10", 1, 10},  // deducted, not deposited, is the base
        {"15052026", "10052026", "1000", "", 0, 0},
        {"15052026", "15052026", "1000", "", 0, 0},
        {"15052026", "", "1000", "", 0, 0},
        {"31022026", "15052026", "1000", "", 0, 0},
        {"15052026", "20062026", "0", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pay + " -> " + c.ded + " TDS " + c.tds);
        const Result result =
            test::forecast_text(q1_statement({payment(c.pay, c.ded, "60000", c.tds, c.deposited)}));
        // A case with no months expects an empty list, so the loop moves on before the first
        // element is read.
        if (c.months == 0) {
            EXPECT_TRUE(result.late_ded.empty());
            continue;
        }
        // ASSERT rather than EXPECT, because the next line indexes the list and must not run when
        // it is empty.
        ASSERT_EQ(result.late_ded.size(), 1u);
        const LateDeductionRow& r = result.late_ded[0];
        EXPECT_EQ(r.row->cd, 1);
        EXPECT_EQ(r.row->no, 1);
        EXPECT_EQ(r.row->pan(), "ABCPK1234F");
        EXPECT_EQ(r.row->name(), "Ram");
        EXPECT_EQ(r.row->sec(), "1009");
        EXPECT_EQ(r.row->pay_date, d8(c.pay));
        EXPECT_EQ(r.row->ded_date, d8(c.ded));
        // Exact comparison of doubles works here because the TDS figures in the cases are whole
        // numbers, and the interest is already rounded to a whole rupee.
        EXPECT_EQ(r.row->tds, std::stod(c.tds));
        EXPECT_EQ(r.months, c.months);
        EXPECT_EQ(r.interest, c.interest);
    }
}

TEST(LateDeduction, RateFromTheSettingsReadOnlyWhenNeeded) {
    const std::string late = q1_statement({payment("15052026", "20062026", "1000", "1000")});
    const std::string on_time = q1_statement({payment("15052026", "15052026", "1000", "1000")});
    const Result result =
        test::forecast_text(late, test::settings_with(R"({"interest_late_deduction_pm": 1.5})"));
    ASSERT_EQ(result.late_ded.size(), 1u);
    EXPECT_EQ(result.late_ded[0].interest, 30);  // 1000 x 1.5% x 2 months

    // The rate is given as JSON text, not a number. Loading such settings succeeds, and so does a
    // run in which no row is late. The error appears only once a late row needs the rate.
    const Settings text_rate = test::settings_with(R"({"interest_late_deduction_pm": "1.5"})");
    EXPECT_NO_THROW(test::forecast_text(on_time, text_rate));
    try {
        test::forecast_text(late, text_rate);
        // Without this line the test would pass silently if the run did not throw, as the check of
        // the message sits in the catch block.
        ADD_FAILURE() << "the run did not fail";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "corvantis_config.json: setting 'interest_late_deduction_pm' must be a number, "
                  "not the text \"1.5\"");
    }
}

// The list of error values is looked at before the format: ABCPK1234F is well formed, yet gets the
// "not available" issue once it is listed. A patched list replaces the default one, which is why
// PANNOTAVBL falls through to the format check when only "pannotavbl" is listed.
TEST(PanErrors, EveryRowWithAPanErrorIsListed) {
    struct Case {
        std::string pan, patch, issue;  // issue empty: not listed
    } cases[] = {
        {"PANAPPLIED", "{}", "PAN not available / applied / invalid"},
        {"PANNOTAVBL", "{}", "PAN not available / applied / invalid"},
        {"ABCDE1234F", "{}", "PAN format invalid"},  // category D does not exist
        {"", "{}", "PAN format invalid"},
        {"ABCPK1234", "{}", "PAN format invalid"},
        {"ABCPK1234F", "{}", ""},
        // The reader upper-cases PANs, so a small-letter entry never matches.
        {"PANNOTAVBL", R"({"pan_error_values": ["pannotavbl"]})", "PAN format invalid"},
        {"ABCPK1234F", R"({"pan_error_values": ["ABCPK1234F"]})",
         "PAN not available / applied / invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan + " " + c.patch);
        // Row number 7 is used for the only row in the challan, so the check on `no` below shows
        // that the number comes from the row itself and not from its position.
        Line row = dd(7, c.pan, "Someone", "1027", "15052026", "10000", "1000");
        const Result result =
            test::forecast_text(q1_statement({row}), test::settings_with(c.patch));
        if (c.issue.empty()) {
            EXPECT_TRUE(result.pan_err.empty());
            continue;
        }
        ASSERT_EQ(result.pan_err.size(), 1u);
        const PanErrorRow& e = result.pan_err[0];
        EXPECT_EQ(e.row->cd, 1);
        EXPECT_EQ(e.row->no, 7);
        EXPECT_EQ(e.row->pan(), c.pan);
        EXPECT_EQ(e.row->name(), "Someone");
        EXPECT_EQ(e.row->sec(), "1027");
        EXPECT_EQ(e.row->amount, 10000);
        EXPECT_EQ(e.row->tds, 1000);
        EXPECT_EQ(e.issue, c.issue);
    }
}

// Section 9999 has no rule, yet the checks that need no rate still run. TDS 500 is above the
// amount 400 and differs from the deposited 450, and the payment date lies one day before Q1.
TEST(RowPass, RowWithoutSectionRuleIsCheckedButNotRateAssessed) {
    Line row = dd(1, "PANNOTAVBL", "Nobody", "9999", "31032026", "400", "500", "450", "20052026");
    const Result result = test::forecast_text(q1_statement({row}));
    EXPECT_EQ(issues_in(result, "Dates"),
              std::vector<std::string>{"Medium: Payment/credit date 31-Mar-2026 is outside Q1"});
    EXPECT_EQ(issues_in(result, "Amount"),
              (std::vector<std::string>{
                  "High: TDS is more than the amount paid",
                  "Medium: TDS deducted Rs 500.00 differs from TDS deposited Rs 450.00"}));
    ASSERT_EQ(result.late_ded.size(), 1u);
    // 31 March to 20 May touches March, April and May, so 3 months, and 500 x 1% x 3 = 15.
    EXPECT_EQ(result.late_ded[0].months, 3);
    EXPECT_EQ(result.late_ded[0].interest, 15);
    ASSERT_EQ(result.pan_err.size(), 1u);
    // With no rule there is no required rate to compare the TDS with, so no short deduction is
    // listed.
    EXPECT_TRUE(result.sd.empty());
}

// Warnings are grouped by row, not by kind: row 1/1 gives its date warning and both amount
// warnings before row 1/2 is reached, and the second challan follows the first.
TEST(RowPass, OneRowAfterAnotherInFileOrder) {
    // Two challans; each row raises warnings of several steps.
    const std::string text = test::statement({
        fh(),
        bh("2"),
        cd(1, 2, "0"),
        dd(1, "PANNOTAVBL", "First", "9999", "31032026", "100", "200", "150", "15052026"),
        dd(2, "ABCPK1234", "Second", "9999", "", "100", "0", "0", "10052026"),
        cd(2, 1, "0"),
        dd(1, "PANAPPLIED", "Third", "9999", "01072026", "100", "500", "500", "01082026"),
    });
    const Result result = test::forecast_text(text);
    std::vector<std::string> seen;
    for (const WarningRow& w : result.warnings) {
        // Rows like these may raise warnings in other areas too. Only the two areas under test are
        // kept, so the expected order does not depend on the rest.
        if (w.area != "Dates" && w.area != "Amount") continue;
        seen.push_back(ref(w) + " " + std::string(severity_name(w.severity)) + " " +
                       std::string(w.area));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "1/1 Medium Dates",
                        "1/1 High Amount",
                        "1/1 Medium Amount",
                        "1/2 High Dates",
                        "2/1 Medium Dates",
                        "2/1 High Amount",
                    }));
    // "Second" is absent because it has no payment date to count from and no TDS. It still appears
    // among the PAN errors below, since that check does not look at dates or amounts.
    ASSERT_EQ(result.late_ded.size(), 2u);
    EXPECT_EQ(result.late_ded[0].row->name(), "First");
    EXPECT_EQ(result.late_ded[1].row->name(), "Third");
    ASSERT_EQ(result.pan_err.size(), 3u);
    EXPECT_EQ(result.pan_err[0].row->name(), "First");
    EXPECT_EQ(result.pan_err[1].row->name(), "Second");
    EXPECT_EQ(result.pan_err[2].row->name(), "Third");
}

// A Result keeps only the deductee rows its default rows refer to when they are few of many;
// each is kept once, whichever lists refer to it, and outlives the statement it was read from.
TEST(RowPass, DefaultRowsKeepTheirDeducteeRowsWhenFewOfManyAreListed) {
    std::vector<Line> rows;
    for (int i = 1; i <= 40; ++i)
        rows.push_back(
            dd(i, "ABCPK1234F", "Clean " + std::to_string(i), "9999", "15052026", "100", "0"));
    // Index 9 is row number 10. It is paid on 15 May and deducted on 20 June under an invalid PAN,
    // so both the late deduction list and the PAN error list refer to it.
    rows[9] =
        dd(10, "PANNOTAVBL", "Twice listed", "9999", "15052026", "60000", "500", "500", "20062026");
    rows[29] = dd(30, "ABCPK1234", "Bad format", "9999", "15052026", "300", "0");
    // The statement text is a temporary that is gone after this line, so the PANs, names and
    // sections read below must be held by the result itself. The move that follows checks that the
    // row references stay valid when a Result changes hands.
    Result result = test::forecast_text(q1_statement(rows));
    const Result copy = std::move(result);
    ASSERT_EQ(copy.late_ded.size(), 1u);
    ASSERT_EQ(copy.pan_err.size(), 2u);
    // Compares the pointers, not the contents: two equal copies of the row would fail here.
    EXPECT_EQ(copy.late_ded[0].row, copy.pan_err[0].row);
    const DeducteeRow& twice = *copy.pan_err[0].row;
    EXPECT_EQ(twice.no, 10);
    EXPECT_EQ(twice.pan(), "PANNOTAVBL");
    EXPECT_EQ(twice.name(), "Twice listed");
    EXPECT_EQ(twice.ded_date, d8("20062026"));
    const DeducteeRow& bad = *copy.pan_err[1].row;
    EXPECT_EQ(bad.no, 30);
    EXPECT_EQ(bad.pan(), "ABCPK1234");
    EXPECT_EQ(bad.name(), "Bad format");
    EXPECT_EQ(bad.sec(), "9999");
    EXPECT_EQ(bad.amount, 300);
}

// A section without a 'rate' does not stop the settings from loading, nor a run whose rows belong
// to other sections. The error comes when a row of section 2001 is assessed.
TEST(RowPass, SectionRateUnusableFailsAtItsFirstRow) {
    const Settings settings = test::settings_with(R"({"sections": {"2001": {"desc": "x"}}})");
    EXPECT_NO_THROW(
        test::forecast_text(q1_statement({payment("15052026", "15052026", "10", "1")}), settings));
    Line row = dd(1, "ABCPK1234F", "Ram", "2001", "15052026", "10", "1");
    try {
        test::forecast_text(q1_statement({row}), settings);
        ADD_FAILURE() << "the run did not fail";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "corvantis_config.json: section 2001 'rate' is missing");
    }
}

}  // namespace
}  // namespace corvantis

// Results built by hand for the report tests: one with defaults of every kind, one with none.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "forecast/result.hpp"

namespace corvantis::test {

// The parts are not checked here, so the caller must pass a real date.
inline Date ymd(int y, unsigned m, unsigned d) {
    return Date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

// Sets the identity and the header lines and leaves the lists alone. The texts are fixed: "2 / 5"
// is not counted from the rows, so adding rows elsewhere does not change it.
inline void sample_header(Result& r) {
    r.identity = {"Acme Traders Pvt Ltd", "MUMA12345B", "AAACA1234F", "140", "202627", "Q1"};
    r.header = {{"Deductor", "Acme Traders Pvt Ltd"},
                {"TAN", "MUMA12345B"},
                {"Deductor PAN", "AAACA1234F"},
                {"Form", "140 (26Q)"},
                {"Financial year", "2026-27"},
                {"Quarter", "Q1"},
                {"Deductor type (file)", "K"},
                {"Challans / deductee rows", "2 / 5"},
                {"Source file", "/data/Q1 stmt.txt"},
                {"File date", "20-Jul-2026"},
                {"Filing date assumed", "03-Aug-2026"},
                {"Interest estimated up to", "10-Aug-2026"},
                {"Report generated", "07-May-2026 14:05"}};
}

// A deductee row for a Result built by hand, held by the Result with its texts.
inline const DeducteeRow* deductee(Result& r, double cd, double no, std::string_view pan,
                                   std::string_view name, std::string_view sec, double amount,
                                   double tds, OptDate pay_date = {}, OptDate ded_date = {}) {
    DeducteeRow row;
    row.cd = cd;
    row.no = no;
    row.amount = amount;
    row.tds = tds;
    row.pay_date = pay_date;
    row.ded_date = ded_date;
    // One buffer takes all three texts, so its size comes from their lengths added together.
    std::string laid(row_texts_size(pan.size() + name.size() + sec.size()), '\0');
    lay_row_texts(row, {pan, name, sec}, laid);
    row.texts = r.keep(laid).data();  // the layout is relative to where it starts
    // The row moves into a vector of one that the Result holds, and the pointer leads to that held
    // row. The local `row` and `laid` end with this call, so neither may be pointed to.
    return &r.hold(std::vector<DeducteeRow>{row}).front();
}

// Identity and header are filled and every list is left empty, for the report of a statement
// without defaults.
inline Result empty_result() {
    Result r;
    sample_header(r);
    return r;
}

// Every list filled; amounts carry paise so that sums are checked to the paisa.
inline Result full_result() {
    Result r;
    sample_header(r);
    // Hands a text to the Result to keep, since the string made from a literal ends with the
    // statement that uses it.
    const auto k = [&](const std::string& s) { return r.keep(s); };
    // In the first row 10% of 100000.55 is 10000.06 to the paisa. Less the 1000 deducted that
    // leaves 9000.06 short, and 1% a month for 3 months gives 270. Its name begins with "=" but is
    // plain text, and the second row has no date.
    r.sd = {
        ShortDeductionRow{
            deductee(r, 1, 1, "ABCPE1234F", "=HYPERLINK(\"x\")", "393(1)", 100000.55, 1000),
            ymd(2026, 5, 7), 1, 10, 10000.06, 9000.06, 3, 270, k("Rate lower than Act"),
            k("Section 393(1) at 10%"),
            k("Deduct the balance and pay it with interest before filing")},
        ShortDeductionRow{deductee(r, 1, 2, "ABCPE1235F", "Ravi Kumar", "393(1)", 5000, 0),
                          std::nullopt, 0, 20, 1000, 1000, 2, 20, k("No PAN"), k("20% without PAN"),
                          k("Collect PAN")},
        ShortDeductionRow{deductee(r, 2, 1, "ABCPE1236F", "Sita Rao", "393(3)", 20000.10, 100),
                          ymd(2026, 6, 30), 1, 2, 400.00, 300.01, 1, 3, k("Rate"), k("2%"),
                          k("Fix rate")},
    };
    // Each call to deductee() makes a row of its own, so changing row 1/2 here leaves the short
    // deduction row with the same numbers as it was.
    r.pan_err = {PanErrorRow{deductee(r, 1, 2, "PANNOTAVBL", "Ravi Kumar", "393(1)", 5000, 0),
                             k("PAN not available")},
                 PanErrorRow{deductee(r, 2, 3, "ABC", "Mohan", "393(1)", 1200.5, 120.05),
                             k("PAN is not well formed")}};
    // Deductee TDS of 1500.25 against 1000 leaves 500.25 short.
    r.sp = {ShortPaymentRow{1, k("0510308"), k("00012"), ymd(2026, 6, 5), 1000, 1500.25, 500.25, 23,
                            k("Deductee TDS exceeds the challan's tax"),
                            k("Pay the balance with a new challan")}};
    // Months count by calendar month: 10 April to 2 June touches three, so 5000 at 1% gives 150. 1
    // to 20 May stays within one, so 100 gives 1.
    r.late_ded = {LateDeductionRow{deductee(r, 1, 1, "ABCPE1234F", "Acme", "393(1)", 0, 5000,
                                            ymd(2026, 4, 10), ymd(2026, 6, 2)),
                                   3, 150},
                  LateDeductionRow{deductee(r, 2, 1, "ABCPE1236F", "Sita Rao", "393(3)", 0, 100,
                                            ymd(2026, 5, 1), ymd(2026, 5, 20)),
                                   1, 1}};
    r.late_pay = {
        LatePaymentRow{1, k("0510308"), k("00012"), ymd(2026, 6, 5), 1500.25, 300, 500, 0},
        LatePaymentRow{2, k("0004329"), k("00345"), std::nullopt, 2000, 450, 0, 450}};
    // Added out of order of severity, with two High ones named first and second, so a test can see
    // both the sorting and the order among equals. The challan is given as a number, as a text or
    // not at all.
    warn(r, Severity::Info, "Challan", 2.0, {}, "", "", "Info first", "None");
    warn(r, Severity::High, "File structure", {}, {}, "", "", "High first", "Regenerate");
    warn(r, Severity::Low, "Dates", 1.0, 2.0, "ABCPE1235F", "Ravi Kumar", "Low one", "Check");
    warn(r, Severity::High, "Challan", std::string("1, 2"), {}, "", "", "High second", "Check");
    r.challans = {ChallanAllocationRow{1, k("0510308"), k("00012"), ymd(2026, 6, 5), 1000, 0, 1000,
                                       1500.25, 2, 2},
                  ChallanAllocationRow{2, k("0004329"), k("00345"), std::nullopt, 2000.5, 10,
                                       2010.5, 2000, 3, 4}};
    // From 31 July to the assumed filing date in the header, 3 August, is 3 days, which at 200 a
    // day makes 600.
    r.late_fee = 600;
    r.late_fee_note = "3 day(s) after due date 31-Jul-2026";
    return r;
}

}  // namespace corvantis::test

// Opens saved reports in LibreOffice, makes it recalculate every formula, and compares the
// recalculated Summary with the run's totals.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <cstdlib>
#include <fstream>

#include "run/report_totals.hpp"
#include "report/sample_results.hpp"
#include "report/workbook_reader.hpp"
#include "report/write_excel.hpp"
#include "support/libreoffice.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

struct Case {
    // Names the workbook and, through it, the CSV files: "full" gives full.xlsx and then
    // full-Summary.csv.
    std::string name;
    Result result;
};

// Starts from an empty result so that the fee alone decides the net, which lets a case aim at one
// rounding boundary.
Result fee_only(double fee) {
    Result r = empty_result();
    r.late_fee = fee;
    r.late_fee_note = "fee";
    return r;
}

TEST(LibreOfficeRecalculation, SummaryFiguresEqualTheRunTotals) {
    const std::string office = on_path("soffice") ? "soffice" : "libreoffice";
    if (!on_path(office))
        GTEST_SKIP() << "LibreOffice (soffice) is not on PATH; install libreoffice-calc";

    TempDir dir;
    Result full = full_result();
    // The name holds text that looks like a workbook escape for "A" and a control character XML
    // cannot carry. The literal is split after \x01 because a hex escape takes in every hex digit
    // that follows, and "\x01B" would be one character.
    full.pan_err.push_back(PanErrorRow{deductee(full, 3, 1, "ABCPE1239F",
                                                "_x0041_ A\x01"
                                                "B",
                                                "393(1)", 10, 1),
                                       full.keep("Issue")});
    std::vector<Case> cases;
    // full is moved from here, so its extra row has to be added earlier and later code reads it
    // through cases.
    cases.push_back({"full", std::move(full)});
    cases.push_back({"none", empty_result()});
    // This case and the next are read again by position, as cases[2] and cases[3], so their order
    // counts.
    cases.push_back({"half_up", fee_only(1235)});
    cases.push_back({"below_five", fee_only(4.99)});

    std::vector<std::filesystem::path> files;
    for (const Case& c : cases) {
        write_excel(c.result, dir.path / (c.name + ".xlsx"));
        files.push_back(dir.path / (c.name + ".xlsx"));
    }
    const std::filesystem::path out = dir.path / "csv";
    recalculate_to_csv(office, dir.path, files, out);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows summary = parse_csv(read_file(out / (c.name + "-Summary.csv")));
        // Row 27 is the last one read below, so a shorter sheet stops the test here.
        ASSERT_GE(summary.size(), 27u);
        const ReportTotals t = report_totals(c.result);
        const std::pair<const char*, double> figures[] = {
            {"C19", t.sd}, {"C20", t.sd_int}, {"C21", t.sp},  {"C22", t.sp_int},
            {"C23", t.ld}, {"E24", t.lp},     {"C25", t.fee}, {"E27", t.net}};
        for (const auto& [ref, value] : figures)
            EXPECT_NEAR(std::stod(cell(summary, ref)), value, 1e-6) << ref;
        // E26 is the plain sum of the seven amounts, before the rounding that gives the net in
        // E27.
        EXPECT_NEAR(std::stod(cell(summary, "E26")),
                    t.sd + t.sd_int + t.sp + t.sp_int + t.lp + t.ld + t.fee, 1e-6);
    }
    // The net goes to the nearest ten: 1235 lies halfway and gives 1240, while 4.99 gives 0.
    const ReportTotals half_up = report_totals(cases[2].result);
    EXPECT_EQ(half_up.net, 1240);
    EXPECT_EQ(report_totals(cases[3].result).net, 0);

    // Texts the file format could misread show as written.
    const Rows pan = parse_csv(read_file(out / "full-PAN Error.csv"));
    // The escape look-alike must stay literal, and the control character shows as its visible
    // symbol, U+2401.
    EXPECT_EQ(cell(pan, "D8"), "_x0041_ A\u2401B");
    const Rows sd = parse_csv(read_file(out / "full-Short Deduction.csv"));
    EXPECT_EQ(cell(sd, "D6"), "=HYPERLINK(\"x\")");
    const Rows sp = parse_csv(read_file(out / "full-Short Payment.csv"));
    // Read as numbers these would lose their leading zeros and show as 510308 and 12.
    EXPECT_EQ(cell(sp, "B6"), "0510308");
    EXPECT_EQ(cell(sp, "C6"), "00012");
}

}  // namespace
}  // namespace corvantis::test

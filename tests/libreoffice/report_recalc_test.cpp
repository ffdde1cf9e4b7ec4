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
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows parse_csv(const std::string& text) {
    Rows rows(1);
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            field += c;
        }
    }
    if (!field.empty() || !rows.back().empty()) rows.back().push_back(field);
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// The value of cell `ref` ("C19") in a sheet read from CSV.
std::string cell(const Rows& rows, const std::string& ref) {
    const auto col = static_cast<std::size_t>(ref[0] - 'A');
    const auto row = static_cast<std::size_t>(std::stoul(ref.substr(1)) - 1);
    if (row >= rows.size() || col >= rows[row].size()) return {};
    return rows[row][col];
}

bool on_path(const std::string& program) {
#ifdef _WIN32
    (void)program;
    return false;  // the check runs the Linux program and its headless conversion
#else
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
#endif
}

// A private LibreOffice profile that recalculates every formula of an .xlsx file on loading.
void write_recalc_profile(const std::filesystem::path& profile) {
    std::filesystem::create_directories(profile / "user");
    write_file(profile / "user" / "registrymodifications.xcu",
               R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
}

// A workbook whose one formula carries a wrong cached result: shows whether LibreOffice
// recalculated or only read back what the file stored.
void write_probe(const std::filesystem::path& path) {
    lxw_workbook* wb = workbook_new(path.string().c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Probe");
    worksheet_write_formula_num(ws, 0, 0, "=1+2", nullptr, 99);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

struct Case {
    std::string name;
    Result result;
};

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
    write_recalc_profile(dir.path / "profile");
    Result full = full_result();
    full.pan_err.push_back(PanErrorRow{deductee(full, 3, 1, "ABCPE1239F",
                                                "_x0041_ A\x01"
                                                "B",
                                                "393(1)", 10, 1),
                                       full.keep("Issue")});
    std::vector<Case> cases;
    cases.push_back({"full", std::move(full)});
    cases.push_back({"none", empty_result()});
    cases.push_back({"half_up", fee_only(1235)});
    cases.push_back({"below_five", fee_only(4.99)});

    std::string files;
    for (const Case& c : cases) {
        write_excel(c.result, dir.path / (c.name + ".xlsx"));
        files += " " + shell_quote((dir.path / (c.name + ".xlsx")).string());
    }
    write_probe(dir.path / "probe.xlsx");
    files += " " + shell_quote((dir.path / "probe.xlsx").string());

    const std::filesystem::path out = dir.path / "csv";
    const std::string command =
        office + " -env:UserInstallation=file://" + (dir.path / "profile").string() +
        " --headless --convert-to " +
        shell_quote(
            "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1") +
        " --outdir " + shell_quote(out.string()) + files + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const Rows probe = parse_csv(read_file(out / "probe-Probe.csv"));
    ASSERT_EQ(cell(probe, "A1"), "3") << "LibreOffice did not recalculate; the checks below would "
                                         "only read back the cached results";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows summary = parse_csv(read_file(out / (c.name + "-Summary.csv")));
        ASSERT_GE(summary.size(), 27u);
        const ReportTotals t = report_totals(c.result);
        const std::pair<const char*, double> figures[] = {
            {"C19", t.sd}, {"C20", t.sd_int}, {"C21", t.sp},  {"C22", t.sp_int},
            {"C23", t.ld}, {"E24", t.lp},     {"C25", t.fee}, {"E27", t.net}};
        for (const auto& [ref, value] : figures)
            EXPECT_NEAR(std::stod(cell(summary, ref)), value, 1e-6) << ref;
        EXPECT_NEAR(std::stod(cell(summary, "E26")),
                    t.sd + t.sd_int + t.sp + t.sp_int + t.lp + t.ld + t.fee, 1e-6);
    }
    const ReportTotals half_up = report_totals(cases[2].result);
    EXPECT_EQ(half_up.net, 1240);
    EXPECT_EQ(report_totals(cases[3].result).net, 0);

    // Texts the file format could misread show as written.
    const Rows pan = parse_csv(read_file(out / "full-PAN Error.csv"));
    EXPECT_EQ(cell(pan, "D8"), "_x0041_ A\u2401B");
    const Rows sd = parse_csv(read_file(out / "full-Short Deduction.csv"));
    EXPECT_EQ(cell(sd, "D6"), "=HYPERLINK(\"x\")");
    const Rows sp = parse_csv(read_file(out / "full-Short Payment.csv"));
    EXPECT_EQ(cell(sp, "B6"), "0510308");
    EXPECT_EQ(cell(sp, "C6"), "00012");
}

}  // namespace
}  // namespace corvantis::test

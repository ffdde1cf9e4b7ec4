// The Summary of a forecast with the deductor's PAN status list: a list that marks every PAN fine
// gives the report of a forecast without it, part for part, but for the two texts that say what
// was checked, which name the list, its PANs, its date and the rows it made PAN errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "forecast/analyse.hpp"
#include "report/workbook_reader.hpp"
#include "report/write_excel.hpp"
#include "support/result_dump.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

namespace fs = std::filesystem;

constexpr LocalTime NOW{Date{std::chrono::year{2026} / 12 / 16}, 10, 30, 0};

// A list that marks every PAN fine: the report is the report without a list, part for part,
// but for the Summary's intro line and its note on what was not checked, which name the list.
TEST(PanStatusReport, AllFineListChangesOnlyWhatWasChecked) {
    if (!test::have_xml_tools()) GTEST_SKIP() << "unzip and xmllint are needed";
    test::TempDir dir;
    const fs::path statement = test::source_dir() / "examples/Q1_2026-27_Form140.txt";
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& pan : test::statement_pans(statement))
        entries.emplace_back(pan, "Active");
    const PanStatusList list = test::pan_list(entries);
    const Settings settings = test::settings_with("{}");
    const Result with_list = analyse(statement, settings, NOW, no_progress(), {}, &list);
    const Result without = analyse(statement, settings, NOW);
    EXPECT_EQ(test::dump_result(with_list), test::dump_result(without));
    write_excel(with_list, dir.path / "with.xlsx");
    write_excel(without, dir.path / "without.xlsx");
    int masked = 0;
    auto listed = test::masked_parts(dir.path / "with.xlsx", masked);
    const auto plain = test::masked_parts(dir.path / "without.xlsx", masked);

    const std::string pans = std::to_string(entries.size()) + " PANs";
    const std::string intro_with =
        "Defaults likely to be raised if this statement is filed as it is. PAN-Aadhaar/inoperative "
        "status is taken from the PAN status list pan_status.csv (" +
        pans +
        ", modified 01-Dec-2026), which made 0 rows PAN errors; checks needing TRACES data "
        "(challan balance used in other statements) are not included.";
    const std::string intro =
        "Defaults likely to be raised if this statement is filed as it is. Checks needing TRACES "
        "data (PAN-Aadhaar/inoperative status, challan balance used in other statements) are not "
        "included.";
    const std::string note_with =
        "- Not checked (need TRACES data): challan balance consumed in other statements, 395(1) "
        "certificate usage outside this file. PAN inoperative / not linked to Aadhaar: checked "
        "against the PAN status list pan_status.csv (" +
        pans + ", modified 01-Dec-2026), not against TRACES; it made 0 rows PAN errors.";
    const std::string note =
        "- Not checked (need TRACES data): PAN inoperative / not linked to Aadhaar, challan "
        "balance "
        "consumed in other statements, 395(1) certificate usage outside this file.";
    int swapped = 0;
    for (auto& [name, text] : listed)
        for (const auto& [with, without] :
             {std::pair{intro_with, intro}, std::pair{note_with, note}})
            if (const auto at = text.find(with); at != std::string::npos) {
                text.replace(at, with.size(), without);
                ++swapped;
            }
    EXPECT_EQ(swapped, 2);
    EXPECT_EQ(listed, plain);
}

}  // namespace
}  // namespace corvantis

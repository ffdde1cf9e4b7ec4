// The report of a statement forecast first among its deductor's statements: nothing was drawn
// on its deposits, so it is the report of a forecast alone, part for part, but for the three
// texts that say the balance used by other statements was checked, which name those statements;
// with and without a PAN status list.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "forecast/analyse.hpp"
#include "forecast/deposit_pool.hpp"
#include "report/workbook_reader.hpp"
#include "report/write_excel.hpp"
#include "support/result_dump.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

namespace fs = std::filesystem;

// Forecasts one example statement twice, once with a deposit pool that names two other statements
// and once without, and writes a workbook from each result. The pooled workbook's three differing
// texts are then swapped for their plain wording, after which its parts must equal the other's.
// This is done without a PAN status list and with one, as the list changes the wording too. The
// time is fixed so that both forecasts are made for the same moment.
constexpr LocalTime NOW{Date{std::chrono::year{2026} / 12 / 16}, 10, 30, 0};
// Ends in a full stop and a space, so what follows begins with a capital unless the list's own
// sentence comes between.
constexpr std::string_view START =
    "Defaults likely to be raised if this statement is filed as it is. ";
constexpr std::string_view TAKEN =
    "checked against the statements of this TAN taken with it in this run (q2.txt, q3.txt)";

TEST(DepositPoolReport, TheFirstStatementChangesOnlyWhatWasChecked) {
    if (!test::have_xml_tools()) GTEST_SKIP() << "unzip and xmllint are needed";
    const fs::path statement = test::source_dir() / "examples/Q1_2026-27_Form140.txt";
    std::vector<std::pair<std::string, std::string>> entries;
    // Every PAN of the statement is listed as Active, so the list turns no row into an error. The
    // "0 rows PAN errors" in the expected texts depends on this.
    for (const std::string& pan : test::statement_pans(statement))
        entries.emplace_back(pan, "Active");
    const PanStatusList list = test::pan_list(entries);
    // The file name and date must match what test::pan_list puts into the list.
    const std::string named = "pan_status.csv (" + std::to_string(entries.size()) +
                              " PANs, modified 01-Dec-2026)";
    const std::string list_intro = "PAN-Aadhaar/inoperative status is taken from the PAN status "
                                   "list " +
                                   named + ", which made 0 rows PAN errors; ";
    const std::string list_note = "PAN inoperative / not linked to Aadhaar: checked against the "
                                  "PAN status list " +
                                  named + ", not against TRACES; it made 0 rows PAN errors.";
    DepositPool pool;
    // The pool names other statements, but no deposit has been drawn on.
    pool.others = {"q2.txt", "q3.txt"};
    // Holds a pointer to the pool, which must outlive it. The same pool serves both cases.
    const TaxYearPart part{nullptr, false, &pool};

    struct Case {
        // Null stands for a run without a list.
        const PanStatusList* list;
        // What the intro line and the note on what was not checked read with the statements
        // taken together, and without them.
        std::string intro_with, intro, note_with, note;
    } cases[] = {
        {nullptr,
         std::string(START) + "Challan balance used in other statements is " + std::string(TAKEN) +
             "; checks needing TRACES data (PAN-Aadhaar/inoperative status, challan balance used "
             "in statements not in this run) are not included.",
         std::string(START) + "Checks needing TRACES data (PAN-Aadhaar/inoperative status, "
                              "challan balance used in other statements) are not included.",
         "- Not checked (need TRACES data): PAN inoperative / not linked to Aadhaar, challan "
         "balance consumed in statements not in this run, 395(1) certificate usage outside this "
         "file. Challan balance consumed in other statements: checked in filing order against "
         "the statements of this TAN taken with it in this run (q2.txt, q3.txt).",
         "- Not checked (need TRACES data): PAN inoperative / not linked to Aadhaar, challan "
         "balance consumed in other statements, 395(1) certificate usage outside this file."},
        {&list,
         std::string(START) + list_intro + "challan balance used in other statements is " +
             std::string(TAKEN) +
             "; checks needing TRACES data (challan balance used in statements not in this run) "
             "are not included.",
         std::string(START) + list_intro +
             "checks needing TRACES data (challan balance used in other statements) are not "
             "included.",
         "- Not checked (need TRACES data): challan balance consumed in statements not in this "
         "run, 395(1) certificate usage outside this file. " +
             list_note +
             " Challan balance consumed in other statements: checked in filing order against the "
             "statements of this TAN taken with it in this run (q2.txt, q3.txt).",
         "- Not checked (need TRACES data): challan balance consumed in other statements, 395(1) "
         "certificate usage outside this file. " +
             list_note},
    };
    // Does not mention the PAN status list, so one pair of texts serves both cases.
    const std::string sp_note_with =
        "Deductee TDS is consumed against the challan in file order, after what the statements "
        "of this TAN forecast before it in this run drew on the deposit (taken together: q2.txt, "
        "q3.txt). Balance used by statements not in this run cannot be seen here - see Warnings "
        "for old challans.";
    const std::string sp_note =
        "Deductee TDS is consumed against the challan in file order. Balance used by other "
        "statements cannot be seen here - see Warnings for old challans.";

    const Settings settings = test::settings_with("{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list ? "with a PAN status list" : "without");
        test::TempDir dir;
        // Not const, as its pool is removed further down.
        Result pooled = analyse(statement, settings, NOW, no_progress(), part, c.list);
        const Result alone = analyse(statement, settings, NOW, no_progress(), {}, c.list);
        // Must hold before the pool is dereferenced below, hence a fatal check.
        ASSERT_TRUE(pooled.deposit_pool);
        EXPECT_EQ(pooled.deposit_pool->balance_used, 0);
        EXPECT_EQ(pooled.deposit_pool->note, "");
        // Written while the pool is still in the result, because the pooled wording is what is
        // being tested.
        write_excel(pooled, dir.path / "pooled.xlsx");
        write_excel(alone, dir.path / "alone.xlsx");
        // With the pool gone, the two results must be the same in all that the dump shows.
        pooled.deposit_pool.reset();
        EXPECT_EQ(test::dump_result(pooled), test::dump_result(alone));

        int masked = 0;
        auto taken = test::masked_parts(dir.path / "pooled.xlsx", masked);
        const auto plain = test::masked_parts(dir.path / "alone.xlsx", masked);
        int swapped = 0;
        for (auto& [name, text] : taken)
            for (const auto& [with, without] :
                 {std::pair{c.intro_with, c.intro}, std::pair{c.note_with, c.note},
                  std::pair{sp_note_with, sp_note}})
                if (const auto at = text.find(with); at != std::string::npos) {
                    text.replace(at, with.size(), without);
                    ++swapped;
                }
        // Three swaps in all: the intro line, the note on what was not checked and the note on how
        // deposits are consumed. A changed wording lowers the count and shows up here.
        EXPECT_EQ(swapped, 3);
        // The longer note takes a taller row.
        const std::regex row_height(" ht=\"[0-9.]+\"");
        // Heights are ignored for this one sheet only.
        const std::string summary = "xl/worksheets/sheet1.xml";
        EXPECT_EQ(std::regex_replace(taken.at(summary), row_height, ""),
                  std::regex_replace(plain.at(summary), row_height, ""));
        // Taken out of both maps so that the remaining parts can be compared exactly, row heights
        // included.
        taken.erase(summary);
        auto rest = plain;
        rest.erase(summary);
        EXPECT_EQ(taken, rest);
    }
}

}  // namespace
}  // namespace corvantis

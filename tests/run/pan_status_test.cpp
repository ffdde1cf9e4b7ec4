// The deductor's PAN status list in the forecast: a PAN it marks inoperative or invalid is
// forecast exactly as a PAN the settings list among pan_error_values, only with texts that name
// the list; statuses it words unknowably are warned once per statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/utf8_path.hpp"
#include "forecast/analyse.hpp"
#include "forecast/pan.hpp"
#include "panlist/pan_list.hpp"
#include "support/result_dump.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

namespace fs = std::filesystem;

constexpr LocalTime NOW{Date{std::chrono::year{2026} / 12 / 16}, 10, 30, 0};

// The built-in settings with `extra` added to pan_error_values.
Settings settings_adding(const std::vector<std::string>& extra) {
    std::vector<std::string> values = test::settings_with("{}").pan_error_values.get();
    values.insert(values.end(), extra.begin(), extra.end());
    return test::settings_with(nlohmann::json{{"pan_error_values", values}}.dump());
}

// Replaces every `from` in `text` with `to`; returns how many.
int replace_all(std::string& text, const std::string& from, const std::string& to) {
    int count = 0;
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

const std::string LIST_FIX =
    "Ask the deductee to make the PAN operative (link it with Aadhaar) before filing, or deduct at "
    "the higher rate";

// A dump with the texts that name the reason of a PAN error made alike; returns how many texts
// named the PAN status list.
int with_reasons_alike(std::string& dump) {
    int named = 0;
    named += replace_all(dump, "PAN inoperative per the PAN status list",
                         "PAN not available / applied / invalid");
    named += replace_all(dump, "PAN invalid per the PAN status list",
                         "PAN not available / applied / invalid");
    named += replace_all(dump, "PAN inoperative (PAN status list): ", "");
    named += replace_all(dump, "PAN invalid (PAN status list): ", "");
    const std::string fixes[] = {
        LIST_FIX, "Obtain a valid PAN, or deduct at the higher rate",
        "Obtain PAN (to claim DTAA) or deduct at the rate shown incl. cess"};
    for (const std::string& fix : fixes) replace_all(dump, fix, "(fix of a PAN error)");
    return named;
}

// For every bundled statement: every other PAN of it marked inoperative (one invalid) gives the
// forecast of the same statement with those PANs among the settings' pan_error_values, figure
// for figure and row for row; only the texts naming the reason differ. PANs the statement
// already gets wrong (placeholders, badly formed) keep their own reason.
TEST(PanStatusForecast, ListedPansForecastAsPanErrorValues) {
    const Settings plain = test::settings_with("{}");
    const std::vector<std::string>& placeholders = plain.pan_error_values.get();
    for (const std::string& bundled : test::bundled_statements()) {
        const fs::path statement = test::source_dir() / path_of_utf8(bundled);
        SCOPED_TRACE(utf8_of_path(statement.filename()));
        const std::vector<std::string> pans = test::statement_pans(statement);
        std::vector<std::pair<std::string, std::string>> entries;
        std::vector<std::string> made_errors;
        for (std::size_t i = 0; i < pans.size(); i += 2) {
            entries.emplace_back(pans[i], entries.empty() ? "Invalid PAN" : "Inoperative");
            const bool already_bad =
                !is_well_formed_pan(pans[i]) ||
                std::find(placeholders.begin(), placeholders.end(), pans[i]) != placeholders.end();
            if (!already_bad) made_errors.push_back(pans[i]);
        }
        for (std::size_t i = 1; i < pans.size(); i += 2) entries.emplace_back(pans[i], "Active");
        const PanStatusList list = test::pan_list(entries);

        const Result with_list = analyse(statement, plain, NOW, no_progress(), {}, &list);
        const Result with_values = analyse(statement, settings_adding(made_errors), NOW);
        std::string listed = test::dump_result(with_list);
        std::string valued = test::dump_result(with_values);
        const int named = with_reasons_alike(listed);
        EXPECT_EQ(with_reasons_alike(valued), 0);
        EXPECT_EQ(listed, valued);

        const auto made = static_cast<std::size_t>(std::count_if(
            with_values.pan_err.begin(), with_values.pan_err.end(), [&](const PanErrorRow& e) {
                return std::find(made_errors.begin(), made_errors.end(), e.row->pan()) !=
                       made_errors.end();
            }));
        ASSERT_TRUE(with_list.pan_status);
        EXPECT_EQ(with_list.pan_status->rows, made);
        EXPECT_EQ(with_list.pan_status->pans, entries.size());
        if (!made_errors.empty()) {
            EXPECT_GT(named, 0);
        }
    }
}

// The texts of a row made a PAN error by the list, on both sheets.
TEST(PanStatusForecast, TextsNameTheList) {
    const std::string text =
        test::statement({test::fh(), test::bh(), test::cd(1, 2, "2000"),
                         test::dd(1, "ABCPE1234F", "RAM KUMAR", "1023", "15052026", "100000",
                                  "1000", "1000", "15052026"),
                         test::dd(2, "ABCPF1234G", "SITA DEVI", "1023", "15052026", "100000",
                                  "1000", "1000", "15052026")});
    test::TempDir dir;
    const fs::path path = dir.path / "s.txt";
    test::write_file(path, text);
    const PanStatusList list =
        test::pan_list({{"ABCPE1234F", "Inoperative"}, {"abcpf1234g", "Deleted"}});
    const Result r = analyse(path, test::settings_with("{}"), NOW, no_progress(), {}, &list);
    ASSERT_EQ(r.pan_err.size(), 2u);
    EXPECT_EQ(r.pan_err[0].issue, "PAN inoperative per the PAN status list");
    EXPECT_EQ(r.pan_err[1].issue, "PAN invalid per the PAN status list");
    ASSERT_EQ(r.sd.size(), 2u);
    EXPECT_EQ(r.sd[0].category, "PAN error - higher rate");
    EXPECT_EQ(r.sd[0].basis,
              "PAN inoperative (PAN status list): PAN error: higher of 20% or Act "
              "rate 1%");
    EXPECT_EQ(r.sd[1].basis,
              "PAN invalid (PAN status list): PAN error: higher of 20% or Act "
              "rate 1%");
    EXPECT_EQ(r.sd[0].fix, LIST_FIX);
    EXPECT_EQ(r.pan_status->rows, 2u);
}

// Statuses the program cannot read: one Low warning per statement quoting such PANs, with how
// many and up to three of the texts; PANs of the list that the statement does not quote, or
// that are PAN errors anyway, do not count.
TEST(PanStatusForecast, UnknownStatusesWarnedOnce) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string issue;  // "" when no warning
    };
    const std::vector<Case> cases{
        {"none unknown", {{"ABCPE1234F", "Active"}, {"ZZZPZ9999Z", "Under review"}}, ""},
        {"one",
         {{"ABCPE1234F", "Under review"}, {"ABCPF1234G", "Active"}},
         "1 PAN of this statement has a status in the PAN status list that is not understood "
         "(\"Under review\"); forecast as if operative"},
        {"four texts",
         {{"ABCPE1234F", "Pending"},
          {"ABCPF1234G", "On hold"},
          {"ABCPG1234H", "Awaited"},
          {"ABCPH1234J", "Marked"},
          {"ABCPK1234L", "Unclear"},
          {"ABCPL1234M", "Inoperative"}},
         "4 PANs of this statement have a status in the PAN status list that is not understood "
         "(\"Pending\", \"On hold\", \"Awaited\", ...); forecast as if operative"},
    };
    std::vector<test::Line> lines{test::fh(), test::bh(), test::cd(1, 7, "7000")};
    int no = 1;
    for (const char* pan : {"ABCPE1234F", "ABCPF1234G", "ABCPG1234H", "ABCPH1234J", "ABCPE1234F",
                            "ABCPL1234M", "PANNOTAVBL"})
        lines.push_back(
            test::dd(no++, pan, "RAM KUMAR", "1023", "15052026", "1000", "10", "10", "15052026"));
    // ABCPK1234L is not in the statement.
    test::TempDir dir;
    const fs::path path = dir.path / "s.txt";
    test::write_file(path, test::statement(lines));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PanStatusList list = test::pan_list(c.entries);
        const Result r = analyse(path, test::settings_with("{}"), NOW, no_progress(), {}, &list);
        std::vector<const WarningRow*> found;
        for (const WarningRow& w : r.warnings)
            if (w.area == "PAN") found.push_back(&w);
        if (c.issue.empty()) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->severity, Severity::Low);
        EXPECT_EQ(found[0]->issue, c.issue);
    }
}

}  // namespace
}  // namespace corvantis

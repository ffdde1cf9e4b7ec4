// The JSON line of a statement gives the verdict whether it has defaults, by the window's banner
// rule, after its figures and before its status; a failed statement gives its error only.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "batch/json_line.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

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
        if (c.key) output.totals.*c.key = 1;
        EXPECT_EQ(defaults_found(output.totals), c.found);
        const auto line =
            nlohmann::ordered_json::parse(json_line(forecast_outcome("s.txt", output)));
        EXPECT_EQ(line["defaults_found"], c.found);
        std::vector<std::string> keys;
        for (const auto& [key, value] : line.items()) keys.push_back(key);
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

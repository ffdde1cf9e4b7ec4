// The interest rates a forecast carries for the report's notes: the rates of its settings.
#include "forecast/interest_rates.hpp"

#include <gtest/gtest.h>

#include "settings/read_settings.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

TEST(InterestRates, TheBuiltInSettingsGiveTheRatesOfAResultBuiltWithout) {
    const InterestRates built_in = interest_rates(settings_with("{}"));
    const InterestRates blank;
    EXPECT_EQ(built_in.short_deduction, blank.short_deduction);
    EXPECT_EQ(built_in.short_payment, blank.short_payment);
    EXPECT_EQ(built_in.late_deduction, blank.late_deduction);
    EXPECT_EQ(built_in.late_payment, blank.late_payment);
}

TEST(InterestRates, ANumberAsAppliedAnythingElseAsTheSettingsHoldIt) {
    const Settings settings = settings_with(R"({"interest_short_deduction_pm": 2,
        "interest_short_payment_pm": 0.75, "interest_late_deduction_pm": "1,5",
        "interest_late_payment_pm": null})");
    const InterestRates rates = interest_rates(settings);
    EXPECT_EQ(rates.short_deduction, RateInForce(2.0));
    EXPECT_EQ(rates.short_payment, RateInForce(0.75));
    EXPECT_EQ(rates.late_deduction, RateInForce(std::string("1,5")));
    EXPECT_EQ(rates.late_payment, RateInForce(std::string("null")));

    // Settings read from a document without the key at all.
    const Settings bare = read_settings(SettingsJson::object());
    EXPECT_EQ(interest_rates(bare).late_payment, RateInForce(std::string("not set")));
}

}  // namespace
}  // namespace corvantis::test

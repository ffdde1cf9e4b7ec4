// The interest rates in force for one forecast, as the report states them.
#pragma once

#include <array>
#include <string_view>

#include "forecast/result.hpp"
#include "settings/settings.hpp"

namespace corvantis {

// Each rate: its name in texts that state it, its setting, and its field.
struct InterestRateField {
    std::string_view name;
    std::string_view key;
    Setting<double> Settings::*setting;
    RateInForce InterestRates::*rate;
};

inline constexpr std::array<InterestRateField, 4> INTEREST_RATE_FIELDS{{
    {"short_deduction", "interest_short_deduction_pm", &Settings::interest_short_deduction_pm,
     &InterestRates::short_deduction},
    {"short_payment", "interest_short_payment_pm", &Settings::interest_short_payment_pm,
     &InterestRates::short_payment},
    {"late_deduction", "interest_late_deduction_pm", &Settings::interest_late_deduction_pm,
     &InterestRates::late_deduction},
    {"late_payment", "interest_late_payment_pm", &Settings::interest_late_payment_pm,
     &InterestRates::late_payment},
}};

// The four interest rate settings: a number as the number the forecast applies; anything else,
// which fails the run once a row needs that rate, as the settings file holds it ("not set" when
// the settings lack the key).
InterestRates interest_rates(const Settings& settings);

}  // namespace corvantis

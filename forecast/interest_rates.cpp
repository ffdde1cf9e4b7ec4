/*
 * Walks INTEREST_RATE_FIELDS and, through the member pointers of each entry, stores a usable
 * setting as a number and an unusable one as text, so a rate added to that table needs no change
 * here.
 */
#include "forecast/interest_rates.hpp"

namespace corvantis {

InterestRates interest_rates(const Settings& settings) {
    InterestRates rates;
    for (const InterestRateField& f : INTEREST_RATE_FIELDS) {
        const Setting<double>& setting = settings.*f.setting;
        if (setting.usable()) {
            rates.*f.rate = setting.get();
        } else {
            const auto written = settings.unusable_numbers_as_written.find(f.key);
            rates.*f.rate = written != settings.unusable_numbers_as_written.end()
                                ? written->second
                                : std::string("not set");
        }
    }
    return rates;
}

}  // namespace corvantis

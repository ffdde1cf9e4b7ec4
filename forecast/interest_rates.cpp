#include "forecast/interest_rates.hpp"

namespace corvantis {

InterestRates interest_rates(const Settings& settings) {
    InterestRates rates;
    for (const InterestRateField& f : INTEREST_RATE_FIELDS) {
        const Settings* value = member(settings, f.key);
        if (value == nullptr)
            rates.*f.rate = std::string("not set");
        else if (value->is_number())
            rates.*f.rate = value->get<double>();
        else
            rates.*f.rate = setting_as_written(*value);
    }
    return rates;
}

}  // namespace corvantis

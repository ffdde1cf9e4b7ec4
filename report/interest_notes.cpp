#include "report/interest_notes.hpp"

#include <charconv>
#include <stdexcept>

#include "forecast/interest_rates.hpp"

namespace corvantis {

std::string rate_text(const RateInForce& rate) {
    if (const auto* written = std::get_if<std::string>(&rate)) return *written;
    // The shortest digits that read back as the same number, never in exponent form (any
    // double fits the buffer so); the C++ conversion follows no locale.
    char digits[400];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, std::get<double>(rate),
                                         std::chars_format::fixed);
    if (ec != std::errc()) throw std::logic_error("a rate too long to print");
    return std::string(digits, end);
}

std::string with_interest_rates(std::string_view note, const InterestRates& rates) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t open = note.find('{'); open != std::string_view::npos;
         open = note.find('{', open + 1)) {
        const std::size_t close = note.find('}', open);
        if (close == std::string_view::npos) break;
        const std::string_view name = note.substr(open + 1, close - open - 1);
        for (const InterestRateField& f : INTEREST_RATE_FIELDS) {
            if (name != f.name) continue;
            out.append(note, pos, open - pos);
            out += rate_text(rates.*f.rate);
            pos = close + 1;
            break;
        }
    }
    out.append(note, pos);
    return out;
}

}  // namespace corvantis

#include "statement/value_forms.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <cmath>

#include "base/latin1.hpp"

namespace corvantis {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// True when `s` is exactly: [sign] (digits [. digits*] | . digits) [(e|E) [sign] digits].
bool is_decimal_form(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t int_digits = 0, frac_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++int_digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++frac_digits;
    }
    if (int_digits + frac_digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < s.size() && is_digit(s[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return false;
    }
    return i == s.size();
}

// Plain digits with at most one point and at most 15 digits in all: the usual amount. Both the
// digits as a whole number and the power of ten are exact doubles, so their quotient is the
// correctly rounded value, the same that from_chars gives. Empty when the text is another form.
std::optional<double> plain_decimal(std::string_view s) {
    if (s.empty() || s.size() > 16) return std::nullopt;
    constexpr std::array<double, 16> POWERS{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t digits = 0;
    std::size_t count = 0, point = s.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (is_digit(c)) {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            ++count;
        } else if (c == '.' && point == s.size()) {
            point = i;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || count > 15) return std::nullopt;
    const std::size_t decimals = point == s.size() ? 0 : s.size() - point - 1;
    return static_cast<double>(digits) / POWERS[decimals];
}

}  // namespace

double num(std::string_view text) {
    std::string_view s = trim_latin1(text);
    if (const std::optional<double> plain = plain_decimal(s)) return *plain;
    if (!is_decimal_form(s)) return 0.0;
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (end != s.data() + s.size()) return 0.0;
    // Out of range: an overflow reads as 0 like any unusable number, an underflow is 0 anyway.
    if (ec != std::errc()) return 0.0;
    if (!std::isfinite(value)) return 0.0;
    // 0 - value rather than -value: "-0" reads as plain 0, not as a zero that prints "-0.00".
    return negative ? 0.0 - value : value;
}

double whole(std::string_view text) {
    return std::trunc(num(text)) + 0.0;
}

OptDate d8(std::string_view text) {
    const std::string_view s = trim_latin1(text);
    if (s.size() != 8) return std::nullopt;
    for (char c : s)
        if (!is_digit(c)) return std::nullopt;
    auto two = [&](std::size_t i) { return (s[i] - '0') * 10 + (s[i + 1] - '0'); };
    const int day = two(0);
    const int month = two(2);
    const int year = two(4) * 100 + two(6);
    if (year < 1) return std::nullopt;
    const Date date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                    std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string_view field(const HeaderRecord& record, std::size_t position) {
    if (position >= record.fields.size()) return {};
    return trim_utf8(record.fields[position]);
}

}  // namespace corvantis

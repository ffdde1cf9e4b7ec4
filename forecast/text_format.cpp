#include "forecast/text_format.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace corvantis {

namespace {

// Numbers are written as printf writes them in the C locale ("%.*f", "%g"), which std::to_chars
// is defined to match, without printf's cost or any locale's decimal comma.
std::string fixed(double x, int decimals) {
    if (!std::isfinite(x)) return std::isnan(x) ? "nan" : (x > 0 ? "inf" : "-inf");
    char buf[400];
    const auto end =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals).ptr;
    return std::string(buf, end);
}

// Inserts a comma between each group of three digits of the whole part; grouped the Indian way,
// between the last three digits and the pairs before them.
std::string grouped(const std::string& plain, DigitGrouping grouping) {
    std::size_t start = (!plain.empty() && plain[0] == '-') ? 1 : 0;
    std::size_t dot = plain.find('.');
    if (dot == std::string::npos) dot = plain.size();
    std::string out = plain.substr(0, start);
    const bool indian = grouping == DigitGrouping::Indian;
    for (std::size_t i = start; i < dot; ++i) {
        const std::size_t left = dot - i;  // digits from here to the point
        const bool breaks = indian ? left == 3 || (left > 3 && (left - 3) % 2 == 0) : left % 3 == 0;
        if (i > start && breaks) out.push_back(',');
        out.push_back(plain[i]);
    }
    out.append(plain, dot, std::string::npos);
    return out;
}

constexpr std::array<const char*, 12> MONTH_ABBR = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string fmt_amount(double x, DigitGrouping grouping) {
    return grouped(fixed(x, 2), grouping);
}

std::string fmt_rupees(double x, DigitGrouping grouping) {
    return grouped(fixed(x, 0), grouping);
}

std::string fmt_rate(double x) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 6).ptr;
    return std::string(buf, end);
}

std::string fmt_date(const Date& d) {
    // A date no reader produces (a default one, month 0) must not index past the month names.
    if (!d.month().ok()) return "(no date)";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u-%s-%04d", static_cast<unsigned>(d.day()),
                  MONTH_ABBR[static_cast<unsigned>(d.month()) - 1], static_cast<int>(d.year()));
    return buf;
}

std::string fmt_whole(double x) {
    return fixed(std::trunc(x) + 0.0, 0);
}

}  // namespace corvantis

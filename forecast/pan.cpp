/*
 * Tests a PAN position by position; lower case or surrounding spaces fail, so the text has to be
 * normalized beforehand.
 */
#include "forecast/pan.hpp"

namespace corvantis {

namespace {
constexpr std::string_view PAN_CATEGORY_LETTERS = "ABCFGHJLPT";
constexpr bool is_capital(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

bool is_well_formed_pan(std::string_view pan) {
    // Must come first, since the tests below index up to pan[9] without a bounds check.
    if (pan.size() != 10) return false;
    for (int i : {0, 1, 2, 4, 9})
        if (!is_capital(pan[i])) return false;
    if (PAN_CATEGORY_LETTERS.find(pan[3]) == std::string_view::npos) return false;
    for (int i = 5; i < 9; ++i)
        if (!is_digit(pan[i])) return false;
    return true;
}

}  // namespace corvantis

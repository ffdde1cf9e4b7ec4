// Texts as a cell can hold them.
#include "report/cell_text.hpp"

#include <gtest/gtest.h>

namespace corvantis {
namespace {

// Runs cell_text over short texts with a fixed result, then over texts too long for a cell, where
// the expected cut is worked out from the output itself. The count it returns is in characters,
// while the length limit is measured in UTF-16 units.
struct Case {
    const char* in;
    const char* out;
    // Counted before escaping: "_x0041_" gives 7, though its stored form has 13.
    std::size_t chars;
};

TEST(CellText, MakesEveryTextStorableAndVisible) {
    // Malformed UTF-8 gives one U+FFFD for each bad byte, but the well-formed U+FFFF gives just
    // one. An underscore is escaped only where it begins a full _xHHHH_ pattern, which a reader
    // would decode.
    const Case cases[] = {
        {"Ravi Kumar", "Ravi Kumar", 10},
        {"=SUM(A1)", "=SUM(A1)", 8},
        {"Ren\xC3\xA9", "Ren\xC3\xA9", 4},
        {"tab\tand\nline", "tab\tand\nline", 12},
        {"A\x01"
         "B",
         "A\u2401B", 3},
        {"cr\r", "cr\u240D", 3},
        {"\x1F", "\u241F", 1},
        {"bad \xFF byte", "bad \uFFFD byte", 10},
        {"\xC0\xAF", "\uFFFD\uFFFD", 2},            // overlong form of "/"
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD", 3},  // a surrogate
        {"cut \xE2\x82", "cut \uFFFD\uFFFD", 6},
        {"\xEF\xBF\xBF", "\uFFFD", 1},
        {"_x0041_", "_x005F_x0041_", 7},
        {"a_X00fF_b", "a_x005F_X00fF_b", 9},
        {"_x00G1_ _x004_", "_x00G1_ _x004_", 14},
        {"_", "_", 1},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(cell_text(c.in, out), c.chars) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
}

// Continuation bytes are skipped; a lead byte from 0xF0 starts a four-byte character, which takes
// a surrogate pair.
std::size_t utf16_units(const std::string& s) {
    std::size_t n = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

TEST(CellText, OverlongTextsAreCutWithAMarker) {
    std::string out;
    const std::string fits(MAX_CELL_CHARS, 'a');
    EXPECT_EQ(cell_text(fits, out), MAX_CELL_CHARS);
    EXPECT_EQ(out, fits);

    const std::string smiley = "\xF0\x9F\x98\x80";  // two UTF-16 units each
    struct Long {
        std::string text;
        std::size_t chars;
        std::string unit;
    };
    std::string smileys;
    // 20,000 characters but 40,000 units.
    for (int i = 0; i < 20000; ++i) smileys += smiley;
    const Long cases[] = {{std::string(MAX_CELL_CHARS + 1, 'b'), MAX_CELL_CHARS + 1, "b"},
                          {std::string(100000, 'c'), 100000, "c"},
                          {smileys, 20000, smiley}};
    for (const Long& c : cases) {
        const std::size_t shown = cell_text(c.text, out);
        EXPECT_LE(utf16_units(out), MAX_CELL_CHARS);
        EXPECT_EQ(char_count(out), shown);
        const std::size_t marker = out.find(" [... ");
        ASSERT_NE(marker, std::string::npos);
        const std::size_t kept = char_count(out.substr(0, marker));
        // Equal bytes here show that no character was split.
        EXPECT_EQ(out.substr(0, marker), c.text.substr(0, kept * c.unit.size()));
        const std::string digits = std::to_string(c.chars - kept);
        std::string left_out;  // with thousands commas
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // With five digits, 67250, the comma falls at i = 2, giving 67,250.
            if (i > 0 && (digits.size() - i) % 3 == 0) left_out += ',';
            left_out += digits[i];
        }
        EXPECT_EQ(out.substr(marker),
                  std::string(" [... ").append(left_out).append(" more characters not shown]"));
        EXPECT_GT(utf16_units(out), MAX_CELL_CHARS - 45);  // nothing more was cut than needed
    }
}

}  // namespace
}  // namespace corvantis

// Text handling for the statement's Latin-1 bytes and the program's UTF-8 texts.
#pragma once

#include <string>
#include <string_view>

namespace corvantis {

// White space as Unicode counts it within Latin-1: 09-0D, 1C-20, 85 (next line), A0 (no-break
// space).
constexpr bool is_latin1_space(unsigned char c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0;
}

std::string_view trim_latin1_slow(std::string_view text);
// The text without white space at either end. Most fields have none, and are returned at once.
inline std::string_view trim_latin1(std::string_view text) {
    if (text.empty() || (!is_latin1_space(static_cast<unsigned char>(text.front())) &&
                         !is_latin1_space(static_cast<unsigned char>(text.back()))))
        return text;
    return trim_latin1_slow(text);
}
bool is_blank_latin1(std::string_view text);

// Appends Latin-1 text to `out` as UTF-8.
void append_latin1_as_utf8(std::string& out, std::string_view latin1);
std::string latin1_to_utf8(std::string_view latin1);
// Unicode upper-casing of Latin-1 text, result in UTF-8: a-z and the accented small letters
// become capitals, the sharp s becomes SS, y-diaeresis becomes U+0178 and micro sign U+039C.
void append_latin1_upper_as_utf8(std::string& out, std::string_view latin1);
std::string latin1_upper_to_utf8(std::string_view latin1);

// UTF-8 text (settings values, program texts).
std::string_view trim_utf8(std::string_view text);
// Upper-cases ASCII and the Latin-1 range of UTF-8 text with the same rules as above; other
// characters are kept as they are.
std::string upper_utf8(std::string_view text);
// Replaces every byte sequence that is not valid UTF-8 with U+FFFD.
std::string valid_utf8(std::string_view text);

}  // namespace corvantis

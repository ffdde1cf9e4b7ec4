/*
 * Trims, upper-cases and converts text that is either Latin-1, one byte per character, or UTF-8.
 * The UTF-8 functions walk the text through decode_utf8, whose result of 0 marks a byte that
 * starts no valid sequence; each caller decides what happens to that byte. Upper-casing in both
 * encodings ends in append_upper_code_point. The trimming functions return views into their input,
 * so that text must outlive the result.
 */
#include "base/latin1.hpp"

#include <cstdint>

namespace corvantis {

std::string_view trim_latin1_slow(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && is_latin1_space(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && is_latin1_space(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

bool is_blank_latin1(std::string_view text) {
    return trim_latin1(text).empty();
}

namespace {

// The lead byte holds the top bits and each later byte six more: 0x20B9 takes the three-byte
// branch and becomes 0xE2 0x82 0xB9. `cp` must be a valid code point, as nothing is checked here.
void put_code_point(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Upper case of one Latin-1 code point; 0xDF (sharp s) is handled by the caller.
std::uint32_t upper_latin1(std::uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xF7 is the division sign amid the letters; subtracting 32 would turn it into the
    // multiplication sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // The capitals of 0xFF and 0xB5 lie outside Latin-1, which is why the result is a code point
    // and not a byte.
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    return c;
}

void append_upper_code_point(std::string& out, std::uint32_t c) {
    if (c == 0xDF) {
        out += "SS";
    } else {
        // Code points above 0xFF pass unchanged, so upper_utf8 leaves letters outside Latin-1 in
        // their own case.
        put_code_point(out, c <= 0xFF ? upper_latin1(c) : c);
    }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid.
std::size_t decode_utf8(std::string_view text, std::size_t i, std::uint32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    std::uint32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // `min` refuses sequences longer than their value needs: 0xC1 0x81 would decode to 0x41, below
    // 0x80. Surrogates and values past the end of Unicode are refused as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool is_unicode_space(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x20) || cp == 0x85 || cp == 0xA0 ||
           cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
           cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

}  // namespace

void append_latin1_as_utf8(std::string& out, std::string_view latin1) {
    for (char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            // For example, 0xE9 becomes 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

std::string latin1_to_utf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    append_latin1_as_utf8(out, latin1);
    return out;
}

void append_latin1_upper_as_utf8(std::string& out, std::string_view latin1) {
    for (char ch : latin1) append_upper_code_point(out, static_cast<unsigned char>(ch));
}

std::string latin1_upper_to_utf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    append_latin1_upper_as_utf8(out, latin1);
    return out;
}

std::string_view trim_utf8(std::string_view text) {
    // Leading white space.
    std::size_t b = 0;
    while (b < text.size()) {
        std::uint32_t cp;
        const std::size_t len = decode_utf8(text, b, cp);
        // An invalid byte ends the trimming just as a visible character does, so it is kept.
        if (len == 0 || !is_unicode_space(cp)) break;
        b += len;
    }
    // Trailing white space: step back over continuation bytes to each sequence's start.
    std::size_t e = text.size();
    while (e > b) {
        std::size_t s = e - 1;
        while (s > b && (static_cast<unsigned char>(text[s]) & 0xC0) == 0x80 && e - s < 4) --s;
        std::uint32_t cp;
        const std::size_t len = decode_utf8(text, s, cp);
        // The sequence found must reach exactly to `e`. In "a" followed by 0xE3 0x80 0x80, `s`
        // steps back from 3 to 1, the decoded length 3 equals 4 - 1, and the ideographic space is
        // cut off. A stray continuation byte fails the test and stays.
        if (len != e - s || !is_unicode_space(cp)) break;
        e = s;
    }
    return text.substr(b, e - b);
}

std::string upper_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp;
        const std::size_t len = decode_utf8(text, i, cp);
        if (len == 0) {
            // Copied as it is, one byte at a time, so malformed input keeps its bytes.
            out.push_back(text[i]);
            ++i;
            continue;
        }
        append_upper_code_point(out, cp);
        i += len;
    }
    return out;
}

std::string valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp;
        const std::size_t len = decode_utf8(text, i, cp);
        if (len == 0) {
            // U+FFFD in UTF-8, one for each byte skipped: 0xE2 0x82 followed by "a" gives two of
            // them and then "a".
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    return out;
}

}  // namespace corvantis

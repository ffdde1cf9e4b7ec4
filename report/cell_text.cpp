/*
 * Turns any bytes into text that a cell can store. Short printable ASCII is copied directly; other
 * text is decoded to code points, made showable, measured, cut if too long and encoded again.
 * Three units must be kept apart: input is measured in bytes, the cell limit in UTF-16 units, and
 * the cut and the returned count in code points. Escape guards are added after measuring, so `out`
 * can be longer than the count returned.
 */
#include "report/cell_text.hpp"

#include <cstdint>
#include <vector>

#include "forecast/text_format.hpp"

namespace corvantis {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t CONTROL_PICTURES = 0x2400;  // U+2400 + c shows control character c

// Decodes one code point at `i`, advancing `i`; an invalid sequence yields REPLACEMENT and
// advances by one byte.
char32_t decode(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return REPLACEMENT;
    }
    // A sequence cut off by the end of the text: E2 82 gives two replacements, one for the lead
    // byte and one for the stray continuation byte.
    if (i + extra >= s.size()) {
        ++i;
        return REPLACEMENT;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Rejects overlong forms (C0 80 would give 0, below the minimum 0x80), surrogates and values
    // past the Unicode range.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return REPLACEMENT;
    }
    i += extra + 1;
    return cp;
}

void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The character as the cell shows it.
char32_t shown(char32_t cp) {
    // Carriage return is replaced too, U+000D becoming U+240D.
    if (cp < 0x20 && cp != U'\t' && cp != U'\n') return CONTROL_PICTURES + cp;
    if (cp == 0xFFFE || cp == 0xFFFF) return REPLACEMENT;
    return cp;
}

std::size_t utf16_units(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_xHHHH_" at `i` of the shown characters: the file format would read it as an escape.
bool escape_at(const std::vector<char32_t>& cps, std::size_t i) {
    if (i + 6 >= cps.size() || cps[i] != U'_' || (cps[i + 1] != U'x' && cps[i + 1] != U'X') ||
        cps[i + 6] != U'_')
        return false;
    // The range test comes before the narrowing cast, which could turn U+0141 into "A".
    for (std::size_t k = i + 2; k < i + 6; ++k)
        if (cps[k] > 0x7F || !is_hex(static_cast<char>(cps[k]))) return false;
    return true;
}

std::string cut_marker(std::size_t left_out) {
    return " [... " + fmt_rupees(static_cast<double>(left_out)) + " more characters not shown]";
}

}  // namespace

// Counts the bytes that do not continue a sequence, so C3 A9 is one character. Stray continuation
// bytes count as none here, though cell_text shows each as U+FFFD.
std::size_t char_count(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::size_t cell_text(std::string_view text, std::string& out) {
    out.clear();
    bool plain = text.size() <= MAX_CELL_CHARS;
    for (std::size_t i = 0; plain && i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // An underscore sends the text down the slow path unless it is the last byte, where no
        // escape can begin.
        plain = b >= 0x20 && b < 0x80 && !(b == '_' && i + 1 < text.size());
    }
    if (plain) {  // the common case: short printable ASCII
        out.assign(text);
        return text.size();
    }

    std::vector<char32_t> cps;
    cps.reserve(text.size());
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = shown(decode(text, i));
        cps.push_back(cp);
        units += utf16_units(cp);
    }

    std::size_t keep = cps.size();
    std::string marker;
    if (units > MAX_CELL_CHARS) {
        // Room for the marker with the most digits it can need, then keep what fits before it.
        const std::size_t room = MAX_CELL_CHARS - cut_marker(cps.size()).size();
        std::size_t used = 0;
        keep = 0;
        // A character of two units is kept whole or not at all: with one unit of room left, the
        // loop stops before it.
        while (keep < cps.size() && used + utf16_units(cps[keep]) <= room)
            used += utf16_units(cps[keep++]);
        marker = cut_marker(cps.size() - keep);
    }

    out.reserve(keep + marker.size() + 8);
    for (std::size_t i = 0; i < keep; ++i) {
        // Looks at the uncut text, so an escape split by the cut is guarded too; the guarded
        // underscore still shows as one underscore.
        if (escape_at(cps, i)) out += "_x005F";  // "_x005F_" is the escape of "_" itself
        encode(cps[i], out);
    }
    out += marker;
    return keep + marker.size();
}

}  // namespace corvantis

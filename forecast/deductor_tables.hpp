// What a PAN's category letter and a deductor type code stand for, and which types fit which PAN.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace corvantis {

struct LetterText {
    char letter;
    std::string_view text;
};

// The category of a PAN's holder, by the PAN's fourth letter.
inline constexpr std::array<LetterText, 10> PAN_CATEGORY = {{
    {'C', "Company"},
    {'P', "Individual"},
    {'H', "HUF"},
    {'F', "Firm/LLP"},
    {'T', "Trust"},
    {'A', "AOP"},
    {'B', "BOI"},
    {'J', "Artificial juridical person"},
    {'G', "Government"},
    {'L', "Local authority"},
}};

// The deductor type letters that fit a deductor PAN, by the PAN's fourth letter. Government (G)
// and local authority (L) PANs have no entry: their type is not checked.
inline constexpr std::array<LetterText, 8> DEDUCTOR_TYPE_FOR_PAN = {{
    {'C', "KM"},
    {'P', "Q"},
    {'H', "Q"},
    {'F', "F"},
    {'T', "T"},
    {'A', "PT"},
    {'B', "B"},
    {'J', "J"},
}};

// The deductor type codes of the batch header.
inline constexpr std::array<LetterText, 10> DEDUCTOR_TYPE = {{
    {'K', "Company"},
    {'M', "Branch of company"},
    {'Q', "Individual/HUF"},
    {'F', "Firm"},
    {'P', "AOP"},
    {'T', "AOP (Trust)"},
    {'B', "BOI"},
    {'J', "Artificial juridical person"},
    {'A', "Central Government"},
    {'S', "State Government"},
}};

template <std::size_t N>
constexpr std::optional<std::string_view> letter_lookup(const std::array<LetterText, N>& table,
                                                        char letter) {
    for (const LetterText& entry : table)
        if (entry.letter == letter) return entry.text;
    return std::nullopt;
}

// A code of one letter in one of these tables; a longer or empty code is in none of them.
template <std::size_t N>
constexpr std::optional<std::string_view> code_lookup(const std::array<LetterText, N>& table,
                                                      std::string_view code) {
    if (code.size() != 1) return std::nullopt;
    return letter_lookup(table, code[0]);
}

}  // namespace corvantis

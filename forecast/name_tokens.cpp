/*
 * Reduces a name to a sorted set of its significant words, so that word order, repeats and
 * punctuation do not affect a comparison.
 */
#include "forecast/name_tokens.hpp"

#include <algorithm>

#include "base/latin1.hpp"

namespace corvantis {

namespace {

// The binary search below relies on this order; a word added out of place stops the build.
static_assert(std::is_sorted(NAME_STOP.begin(), NAME_STOP.end()));

constexpr bool is_word_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::vector<std::string> name_tokens(std::string_view name) {
    // Upper-casing first: the sharp s becomes SS and stays inside its word.
    const std::string upper = upper_utf8(name);
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < upper.size()) {
        while (i < upper.size() && !is_word_char(upper[i])) ++i;
        const std::size_t start = i;
        while (i < upper.size() && is_word_char(upper[i])) ++i;
        const std::string_view word(upper.data() + start, i - start);
        // "M/s Delta & Co" splits into M, S, DELTA and CO, and only DELTA is kept. The length test
        // also drops the empty piece left when a name ends in punctuation.
        if (word.size() >= 2 && !std::binary_search(NAME_STOP.begin(), NAME_STOP.end(), word))
            words.emplace_back(word);
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

}  // namespace corvantis

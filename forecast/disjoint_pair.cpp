#include "forecast/disjoint_pair.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace corvantis {

namespace {

using Ids = std::vector<std::uint32_t>;

// Families up to this size are compared pair by pair.
constexpr std::size_t PAIRWISE_UP_TO = 32;
// Sets up to this size are counted through their subsets (2^n - 1 of them).
constexpr std::size_t SUBSET_COUNT_UP_TO = 8;

template <class Set>
bool disjoint(const Set& a, const Set& b) {
    auto i = a.begin(), j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i == *j) return false;
        if (*i < *j)
            ++i;
        else
            ++j;
    }
    return true;
}

template <class Set>
bool any_disjoint_pairwise(const std::vector<Set>& sets) {
    for (std::size_t i = 0; i < sets.size(); ++i)
        for (std::size_t j = i + 1; j < sets.size(); ++j)
            if (disjoint(sets[i], sets[j])) return true;
    return false;
}

// Whether one word of the smallest set is in every set (then every pair meets).
template <class Set>
bool word_in_every_set(const std::vector<Set>& sets) {
    const Set& smallest = *std::min_element(
        sets.begin(), sets.end(), [](const Set& a, const Set& b) { return a.size() < b.size(); });
    for (const auto& word : smallest) {
        const bool everywhere = std::all_of(sets.begin(), sets.end(), [&](const Set& set) {
            return std::binary_search(set.begin(), set.end(), word);
        });
        if (everywhere) return true;
    }
    return false;
}

// The elements of `set` picked by the bits of `mask`, as a hash key.
std::string subset_key(const Ids& set, unsigned mask) {
    std::string key;
    for (std::size_t i = 0; i < set.size(); ++i)
        if (mask & (1u << i)) key.append(reinterpret_cast<const char*>(&set[i]), sizeof set[i]);
    return key;
}

// Among the small sets, whether one is disjoint from another. The number of small sets meeting
// a set T is, by inclusion and exclusion over the non-empty subsets S of T, the alternating sum
// of the number of small sets containing S; T is disjoint from some small set exactly when that
// number falls short of the count of small sets.
bool any_disjoint_small(const std::vector<const Ids*>& small) {
    std::unordered_map<std::string, std::uint32_t> containing;
    for (const Ids* set : small)
        for (unsigned mask = 1; mask < (1u << set->size()); ++mask)
            ++containing[subset_key(*set, mask)];
    for (const Ids* set : small) {
        long long meeting = 0;
        for (unsigned mask = 1; mask < (1u << set->size()); ++mask) {
            const long long n = containing[subset_key(*set, mask)];
            meeting += std::popcount(mask) % 2 ? n : -n;
        }
        if (meeting < static_cast<long long>(small.size())) return true;
    }
    return false;
}

// Distinct non-empty sets of word numbers 0 .. words-1, more than PAIRWISE_UP_TO of them.
bool any_disjoint_numbered(const std::vector<Ids>& sets, std::size_t words) {
    const std::size_t m = sets.size();
    std::vector<const Ids*> small;
    for (const Ids& set : sets)
        if (set.size() <= SUBSET_COUNT_UP_TO) small.push_back(&set);
    if (any_disjoint_small(small)) return true;

    // Each larger set against every set: count the sets that hold one of its words.
    std::vector<Ids> holders(words);
    for (std::uint32_t s = 0; s < m; ++s)
        for (std::uint32_t w : sets[s]) holders[w].push_back(s);
    std::vector<std::uint32_t> seen_by(m, UINT32_MAX);
    for (std::uint32_t s = 0; s < m; ++s) {
        if (sets[s].size() <= SUBSET_COUNT_UP_TO) continue;
        std::size_t meeting = 0;
        for (std::uint32_t w : sets[s]) {
            for (std::uint32_t other : holders[w]) {
                if (seen_by[other] == s) continue;
                seen_by[other] = s;
                ++meeting;
            }
            if (meeting == m) break;
        }
        if (meeting < m) return true;
    }
    return false;
}

}  // namespace

bool any_disjoint_pair(const std::vector<std::vector<std::string>>& sets) {
    if (sets.size() < 2) return false;
    for (const auto& set : sets)
        if (set.empty()) return true;
    if (sets.size() <= PAIRWISE_UP_TO) return any_disjoint_pairwise(sets);
    if (word_in_every_set(sets)) return false;

    // A word held by one set only makes no pair meet: keep the shared words, numbered. Words
    // are first told apart by their hashes alone; a word whose hash is held by one set only is
    // certainly held by one set only (two words sharing a hash are merely both kept).
    const std::hash<std::string_view> hash_of;
    std::vector<std::size_t> hashes;
    for (const auto& set : sets)
        for (const std::string& word : set) hashes.push_back(hash_of(word));
    std::sort(hashes.begin(), hashes.end());
    std::vector<std::size_t> repeated;
    for (std::size_t i = 1; i < hashes.size(); ++i)
        if (hashes[i] == hashes[i - 1] && (repeated.empty() || repeated.back() != hashes[i]))
            repeated.push_back(hashes[i]);
    std::unordered_map<std::string_view, std::uint32_t> number;
    std::vector<Ids> shared;
    shared.reserve(sets.size());
    for (const auto& set : sets) {
        Ids ids;
        for (const std::string& word : set)
            if (std::binary_search(repeated.begin(), repeated.end(), hash_of(word)))
                ids.push_back(number.try_emplace(word, number.size()).first->second);
        if (ids.empty()) return true;
        std::sort(ids.begin(), ids.end());
        shared.push_back(std::move(ids));
    }
    // Equal non-empty sets meet each other, so one of each is enough.
    std::sort(shared.begin(), shared.end());
    shared.erase(std::unique(shared.begin(), shared.end()), shared.end());
    if (shared.size() <= PAIRWISE_UP_TO) return any_disjoint_pairwise(shared);
    return any_disjoint_numbered(shared, number.size());
}

}  // namespace corvantis

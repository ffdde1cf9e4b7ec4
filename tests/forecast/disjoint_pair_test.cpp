// Finding two word sets without a common word must give exactly what comparing every pair gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include "forecast/disjoint_pair.hpp"

namespace corvantis {
namespace {

using Sets = std::vector<std::vector<std::uint32_t>>;

// The sets with their numbers written as words, each set sorted as texts.
bool any_disjoint(const Sets& sets) {
    std::vector<std::vector<std::string>> words;
    for (const auto& set : sets) {
        std::vector<std::string> w;
        for (std::uint32_t n : set) w.push_back(std::string("W").append(std::to_string(n)));
        std::sort(w.begin(), w.end());
        words.push_back(w);
    }
    return any_disjoint_pair(words);
}

bool by_every_pair(const Sets& sets) {
    for (std::size_t i = 0; i < sets.size(); ++i)
        for (std::size_t j = i + 1; j < sets.size(); ++j) {
            std::vector<std::uint32_t> common;
            std::set_intersection(sets[i].begin(), sets[i].end(), sets[j].begin(), sets[j].end(),
                                  std::back_inserter(common));
            if (common.empty()) return true;
        }
    return false;
}

TEST(DisjointPair, SmallFamilies) {
    struct Case {
        Sets sets;
        bool disjoint;
    } cases[] = {
        {{}, false},
        {{{}}, false},
        {{{}, {}}, true},  // two names without a counting word
        {{{1, 2}, {1, 2}}, false},
        {{{1, 2}, {}}, true},
        {{{1, 2}, {2, 3}, {3, 4}}, true},
        {{{0, 1}, {0, 2}, {1, 2}}, false},  // every pair meets, no word in all three
    };
    for (const Case& c : cases) EXPECT_EQ(any_disjoint(c.sets), c.disjoint);
}

// Sets that all hold word 0 and word 1 or 2, plus S = {1, 2, ...} and T = {0, 3, ...}: S and
// T are the only pair without a common word, and no word is in every set. Further words come
// from two pools that all the other sets draw on, S from the first and T from the second, so
// that they count (a word of one set only is no help to any pair); S or T may be long names.
TEST(DisjointPair, FindsTheOnlyUnrelatedPair) {
    std::mt19937 rng(7);
    auto draw = [&](std::vector<std::uint32_t> set, std::uint32_t pool, std::size_t extra) {
        for (std::size_t e = 0; e < extra; ++e) set.push_back(pool + rng() % 40);
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
        return set;
    };
    for (std::size_t n : {40, 300})
        for (std::size_t s_extra : {0, 12})
            for (std::size_t t_extra : {0, 12}) {
                SCOPED_TRACE(std::to_string(n) + " " + std::to_string(s_extra) + " " +
                             std::to_string(t_extra));
                Sets sets;
                for (std::size_t i = 0; i < n; ++i)
                    sets.push_back(draw({0, 1 + static_cast<std::uint32_t>(i % 2), 3},
                                        i % 3 ? 100 : 200, rng() % 14));
                sets.push_back(draw({1, 2}, 100, s_extra));
                EXPECT_FALSE(any_disjoint(sets));
                sets.push_back(draw({0, 3}, 200, t_extra));
                std::shuffle(sets.begin(), sets.end(), rng);
                EXPECT_TRUE(any_disjoint(sets));
            }
}

// A family in which every pair meets although no word is in every set: each set holds two of
// the words 0, 1, 2, plus words of its own.
Sets triangle_family(std::mt19937& rng, std::size_t n, std::size_t max_extra) {
    static constexpr std::uint32_t EDGES[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    Sets sets;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& edge = EDGES[i % 3];
        std::vector<std::uint32_t> set{edge[0], edge[1]};
        const std::size_t extra = rng() % (max_extra + 1);
        for (std::size_t e = 0; e < extra; ++e) set.push_back(3 + rng() % 40);
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
        sets.push_back(set);
    }
    return sets;
}

TEST(DisjointPair, AgreesWithEveryPairOnRandomFamilies) {
    std::mt19937 rng(12345);
    int disjoint_seen = 0, meeting_seen = 0;
    for (int round = 0; round < 200; ++round) {
        const std::size_t n = 2 + rng() % 90;
        Sets sets;
        switch (round % 4) {
            case 0:  // random sets over a small vocabulary
            case 1: {
                const std::uint32_t vocabulary = 2 + rng() % 12;
                for (std::size_t i = 0; i < n; ++i) {
                    std::vector<std::uint32_t> set;
                    const std::size_t size = 1 + rng() % 12;
                    for (std::size_t k = 0; k < size; ++k) set.push_back(rng() % vocabulary);
                    std::sort(set.begin(), set.end());
                    set.erase(std::unique(set.begin(), set.end()), set.end());
                    sets.push_back(set);
                }
                break;
            }
            case 2:  // every pair meets; sets of up to 14 words
                sets = triangle_family(rng, n, 12);
                break;
            case 3:  // the same with one set that misses one of the three corners' pairs
                sets = triangle_family(rng, n, 12);
                sets[rng() % n] = {0, 100000u + static_cast<std::uint32_t>(rng() % 5)};
                break;
        }
        std::shuffle(sets.begin(), sets.end(), rng);
        const bool expected = by_every_pair(sets);
        (expected ? disjoint_seen : meeting_seen)++;
        ASSERT_EQ(any_disjoint(sets), expected) << "round " << round;
    }
    // Both outcomes must have been exercised for the comparison to mean anything.
    EXPECT_GT(disjoint_seen, 50);
    EXPECT_GT(meeting_seen, 50);
}

}  // namespace
}  // namespace corvantis

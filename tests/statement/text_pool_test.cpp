// The text pool that holds the rows' texts: every text stays where it was written, across blocks
// of every size and after one pool takes over another's texts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "statement/records.hpp"

namespace corvantis {
namespace {

// A text of `size` bytes that differs from its neighbours: `seed` spelt over and over.
std::string text_of(std::size_t size, std::size_t seed) {
    const std::string digits = std::to_string(seed) + ";";
    std::string out;
    while (out.size() < size) out += digits;
    out.resize(size);
    return out;
}

// Adds texts of many lengths to `pool`, among them a few longer than a quarter of a megabyte,
// until they take `total` bytes; each with the text it should read back.
std::vector<std::pair<std::string_view, std::string>> fill(TextPool& pool, std::size_t total,
                                                           std::size_t seed) {
    std::vector<std::pair<std::string_view, std::string>> added;
    for (std::size_t used = 0; used < total; ++seed) {
        const std::size_t size = seed % 997 == 0 ? 300000 + seed % 7 : seed % 61;
        std::string text = text_of(size, seed);
        added.emplace_back(pool.add(text), std::move(text));
        used += size;
    }
    return added;
}

void expect_read_back(const std::vector<std::pair<std::string_view, std::string>>& added) {
    for (std::size_t i = 0; i < added.size(); ++i)
        ASSERT_EQ(added[i].first, added[i].second) << "text " << i;
}

TEST(TextPool, TextsStayWhereTheyWereWrittenAcrossBlocksAndPools) {
    // Well past the first block and into several later ones, on both pools.
    constexpr std::size_t TOTAL = std::size_t{20} << 20;
    TextPool pool, side;
    auto mine = fill(pool, TOTAL, 1);
    auto theirs = fill(side, TOTAL / 2, 500000);
    pool.absorb(side);
    auto later = fill(pool, TOTAL / 4, 900000);  // the pool goes on filling its own block
    expect_read_back(mine);
    expect_read_back(theirs);
    expect_read_back(later);

    // The pool taken over starts again from nothing, and a pool without texts of its own takes
    // over another's and fills on after them.
    auto again = fill(side, 3u << 20, 1300000);
    TextPool empty;
    empty.absorb(side);
    auto after = fill(empty, 1u << 20, 1700000);
    expect_read_back(again);
    expect_read_back(after);
    EXPECT_TRUE(pool.add("").empty());
}

}  // namespace
}  // namespace corvantis

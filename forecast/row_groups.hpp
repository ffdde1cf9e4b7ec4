// Grouping of a million rows by a key without a node per key: one open-addressed table of
// group numbers, probed with the key's hash and compared through the first row of each group.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/huge_pages.hpp"
#include "statement/records.hpp"

namespace corvantis {

// The hash of a text, and two hashes made one.
inline std::uint64_t text_hash(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}
inline std::uint64_t mix_hash(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

struct RowGroups {
    std::vector<std::uint32_t> group_of;    // per item, its group; groups numbered in order of
                                            // first appearance
    std::vector<std::uint32_t> first_item;  // per group, the first item with its key
};

// Groups the items 0 .. count-1 by key. `hash(i)` is the hash of item i's key and `same(i, j)`
// tells whether items i and j have one key. `fetch(i, step)` may start loading what `same` will
// read of item i: it is called with step 0 and, a few items later, step 1, so that step 1 can
// follow a pointer that step 0 fetched.
//
// At a million rows the table and the rows outgrow the processor's caches, and a probe that
// waited on each in turn would spend most of its time waiting. So each hash is taken sixteen
// items ahead and its slot fetched then, and the first item of the group found there is fetched
// eight and four items ahead. A slot holds the high half of its key's hash, which also chose
// the slot, beside the group number; keys are compared only when that half matches. The table
// grows with the groups, not the items, so that few keys among many rows take little memory;
// a caller that expects about `expected_groups` groups has the table made that large at once,
// sparing the growing of it.
struct NoFetch {
    void operator()(std::size_t, int) const {}
};

template <class Hash, class Same, class Fetch = NoFetch>
RowGroups group_rows(std::size_t count, const Hash& hash, const Same& same, const Fetch& fetch = {},
                     std::size_t expected_groups = 0) {
    RowGroups out;
    out.group_of = large_list<std::uint32_t>(count);
    out.first_item.reserve(expected_groups);
    prefer_huge_pages(out.first_item.data(), expected_groups * sizeof(std::uint32_t));
    // Each slot: the hash's high half << 32 | group number + 1. At most half full.
    std::vector<std::uint64_t> table =
        large_list<std::uint64_t>(std::bit_ceil(std::max<std::size_t>(1024, 2 * expected_groups)));
    std::size_t mask = table.size() - 1;
    const auto home = [&](std::uint64_t hash_or_entry) {
        return static_cast<std::size_t>(hash_or_entry >> 32) & mask;
    };
    constexpr std::size_t AHEAD = 16;
    std::uint64_t ahead[AHEAD];  // the hashes of items i .. i + 15, item k's at k % 16
    for (std::size_t k = 0; k < AHEAD && k < count; ++k) ahead[k] = hash(k);
    // Starts loading the first item of the group in item k's home slot, if its hash matches.
    const auto fetch_home_group = [&](std::size_t k, int step) {
        const std::uint64_t full = ahead[k % AHEAD];
        const std::uint64_t entry = table[home(full)];
        if (entry != 0 && (entry >> 32) == (full >> 32))
            fetch(out.first_item[static_cast<std::uint32_t>(entry) - 1], step);
    };
    const auto place = [&](std::uint64_t entry) {
        std::size_t slot = home(entry);
        while (table[slot] != 0) slot = (slot + 1) & mask;
        table[slot] = entry;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t full = ahead[i % AHEAD];
        if (i + AHEAD < count) {
            ahead[i % AHEAD] = hash(i + AHEAD);
            __builtin_prefetch(&table[home(ahead[i % AHEAD])]);
        }
        if (i + 8 < count) fetch_home_group(i + 8, 0);
        if (i + 4 < count) fetch_home_group(i + 4, 1);
        const std::uint64_t tag = full >> 32 << 32;
        for (std::size_t slot = home(full);; slot = (slot + 1) & mask) {
            const std::uint64_t entry = table[slot];
            if (entry == 0) {
                const auto group = static_cast<std::uint32_t>(out.first_item.size());
                table[slot] = tag | (group + 1);
                out.first_item.push_back(static_cast<std::uint32_t>(i));
                out.group_of[i] = group;
                if (out.first_item.size() * 2 > table.size()) {  // at most half full
                    std::vector<std::uint64_t> old = large_list<std::uint64_t>(table.size() * 2);
                    old.swap(table);
                    mask = table.size() - 1;
                    for (const std::uint64_t e : old)
                        if (e != 0) place(e);
                }
                break;
            }
            const auto group = static_cast<std::uint32_t>(entry) - 1;
            if ((entry >> 32 << 32) == tag && same(out.first_item[group], i)) {
                out.group_of[i] = group;
                break;
            }
        }
    }
    return out;
}

// Starts loading a deductee row for a key comparison: its fields at step 0, the texts they
// point to at step 1.
inline void fetch_row(const DeducteeRow& row, int step) {
    if (step == 0)
        __builtin_prefetch(&row);
    else
        __builtin_prefetch(row.texts);
}

// Items listed group by group, each group's in the order they were given: the items of group g
// are items[start[g]] up to items[start[g + 1]].
struct GroupLists {
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> items;
    std::span<const std::uint32_t> of(std::size_t group) const {
        return std::span(items).subspan(start[group], start[group + 1] - start[group]);
    }
};

// Lists the items of (group, item) pairs by group; groups are numbered below `groups`.
inline GroupLists list_by_group(std::size_t groups,
                                std::span<const std::pair<std::uint32_t, std::uint32_t>> pairs) {
    GroupLists out;
    out.start.assign(groups + 1, 0);
    for (const auto& [group, item] : pairs) ++out.start[group + 1];
    for (std::size_t g = 0; g < groups; ++g) out.start[g + 1] += out.start[g];
    out.items.resize(pairs.size());
    std::vector<std::uint32_t> next(out.start.begin(), out.start.end() - 1);
    for (const auto& [group, item] : pairs) out.items[next[group]++] = item;
    return out;
}

}  // namespace corvantis

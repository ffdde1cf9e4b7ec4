// Grouping of a million rows by a key without a node per key: one open-addressed table of
// group numbers, probed with the key's hash and compared through the first row of each group.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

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
// waited on each in turn would spend most of its time waiting. So the hashes are taken first, in
// one pass along the items; each slot is fetched sixteen items before its probe, and the first
// item of the group found there eight and four items before. A slot holds the low half of its
// key's hash beside the group number, so keys are compared only when that half matches.
struct NoFetch {
    void operator()(std::size_t, int) const {}
};

template <class Hash, class Same, class Fetch = NoFetch>
RowGroups group_rows(std::size_t count, const Hash& hash, const Same& same,
                     const Fetch& fetch = {}) {
    RowGroups out;
    out.group_of.resize(count);
    const std::size_t slots = std::bit_ceil(count * 2 + 2);
    const std::size_t mask = slots - 1;
    std::vector<std::uint64_t> hashes(count);
    for (std::size_t i = 0; i < count; ++i) hashes[i] = hash(i);
    const auto home = [&](std::size_t i) {
        return static_cast<std::size_t>(hashes[i] >> 32 ^ hashes[i]) & mask;
    };
    std::vector<std::uint64_t> table(slots, 0);  // hash's low half << 32 | group number + 1
    // Starts loading the first item of the group in item i's home slot, if its hash matches.
    const auto fetch_home_group = [&](std::size_t i, int step) {
        const std::uint64_t entry = table[home(i)];
        if (entry != 0 && (entry >> 32) == (hashes[i] & 0xFFFFFFFF))
            fetch(out.first_item[static_cast<std::uint32_t>(entry) - 1], step);
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 16 < count) __builtin_prefetch(&table[home(i + 16)]);
        if (i + 8 < count) fetch_home_group(i + 8, 0);
        if (i + 4 < count) fetch_home_group(i + 4, 1);
        const std::uint64_t tag = hashes[i] << 32;
        for (std::size_t slot = home(i);; slot = (slot + 1) & mask) {
            const std::uint64_t entry = table[slot];
            if (entry == 0) {
                const auto group = static_cast<std::uint32_t>(out.first_item.size());
                table[slot] = tag | (group + 1);
                out.first_item.push_back(static_cast<std::uint32_t>(i));
                out.group_of[i] = group;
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
inline void fetch_row(const void* row, const char* const* texts, int step) {
    if (step == 0)
        __builtin_prefetch(row);
    else
        __builtin_prefetch(*texts);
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

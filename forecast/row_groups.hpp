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
// tells whether items i and j have one key.
template <class Hash, class Same>
RowGroups group_rows(std::size_t count, const Hash& hash, const Same& same) {
    RowGroups out;
    out.group_of.resize(count);
    const std::size_t slots = std::bit_ceil(count * 2 + 2);
    const std::size_t mask = slots - 1;
    std::vector<std::uint32_t> table(slots, 0);  // group number + 1; 0 for a free slot
    std::vector<std::uint32_t> group_hash;       // the low half of each group's hash
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t full = hash(i);
        const auto h = static_cast<std::uint32_t>(full);
        std::size_t slot = static_cast<std::size_t>(full >> 32 ^ full) & mask;
        for (;; slot = (slot + 1) & mask) {
            const std::uint32_t entry = table[slot];
            if (entry == 0) {
                const auto group = static_cast<std::uint32_t>(out.first_item.size());
                table[slot] = group + 1;
                out.first_item.push_back(static_cast<std::uint32_t>(i));
                group_hash.push_back(h);
                out.group_of[i] = group;
                break;
            }
            if (group_hash[entry - 1] == h && same(out.first_item[entry - 1], i)) {
                out.group_of[i] = entry - 1;
                break;
            }
        }
    }
    return out;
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

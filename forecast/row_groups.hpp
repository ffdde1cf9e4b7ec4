// Grouping of a million rows by a key without a node per key: one open-addressed table of
// group numbers, probed with the key's hash and compared through the first row of each group.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace corvantis {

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

}  // namespace corvantis

/*
 * Gathers challan records by the deposit they quote, in one pass: a hash map leads from the key
 * texts to a position in the list of groups. Keys and groups only refer to the caller's records,
 * which must stay in place while the groups are used.
 */
#include "forecast/challan_groups.hpp"

#include <functional>
#include <string_view>
#include <unordered_map>

namespace corvantis {

namespace {

struct GroupKey {
    std::string_view bsr, serial, date;
    bool operator==(const GroupKey&) const = default;
};

struct GroupKeyHash {
    std::size_t operator()(const GroupKey& k) const {
        const std::hash<std::string_view> h;
        std::size_t seed = h(k.bsr);
        for (const std::string_view part : {k.serial, k.date})
            seed ^= h(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};

}  // namespace

std::vector<ChallanGroup> challan_groups(std::span<const ChallanRecord> challans) {
    std::vector<ChallanGroup> groups;
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> index;
    index.reserve(challans.size());
    for (const ChallanRecord& c : challans) {
        // A new key is stored with the index of the group appended next. Keys A, B, A give group 0
        // two records and group 1 one.
        const auto [it, added] =
            index.try_emplace(GroupKey{c.bsr, c.serial, c.date_raw}, groups.size());
        if (added) groups.emplace_back();
        groups[it->second].records.push_back(&c);
    }
    return groups;
}

}  // namespace corvantis

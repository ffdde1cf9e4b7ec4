#include "forecast/identical_rows.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "forecast/text_format.hpp"

namespace corvantis {

namespace {

// PAN, section and payment date compared as written; amount and TDS as numbers.
bool same_key(const DeducteeRow& a, const DeducteeRow& b) {
    return a.pan() == b.pan() && a.sec() == b.sec() && a.pay_raw() == b.pay_raw() &&
           a.amount == b.amount && a.tds == b.tds;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t key_hash(const DeducteeRow& row) {
    const std::hash<std::string_view> text;
    std::uint64_t h = text(row.pan());
    h = mix(h, text(row.sec()));
    h = mix(h, text(row.pay_raw()));
    h = mix(h, std::bit_cast<std::uint64_t>(row.amount + 0.0));  // -0 and 0 are one number
    h = mix(h, std::bit_cast<std::uint64_t>(row.tds + 0.0));
    return h;
}

// A serial number as decimal digits.
void append_whole(std::string& out, double x) {
    if (std::abs(x) < 1e15) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x)).ptr;
        out.append(buf, end);
    } else {
        out += fmt_whole(x);
    }
}

}  // namespace

void identical_rows_check(std::span<const DeducteeRow> rows, Result& result) {
    // Rows ordered by key hash, each hash's rows in file order; rows of one key lie together.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> by_hash(rows.size());
    for (std::uint32_t i = 0; i < rows.size(); ++i) by_hash[i] = {key_hash(rows[i]), i};
    std::sort(by_hash.begin(), by_hash.end());

    // The groups of two or more rows with one key, each in file order.
    std::vector<std::vector<std::uint32_t>> groups;
    std::vector<std::uint32_t> pending, rest;
    for (std::size_t a = 0, b = 0; a < by_hash.size(); a = b) {
        while (b < by_hash.size() && by_hash[b].first == by_hash[a].first) ++b;
        if (b - a < 2) continue;
        pending.clear();
        for (std::size_t k = a; k < b; ++k) pending.push_back(by_hash[k].second);
        while (pending.size() >= 2) {  // more than one key only when hashes collide
            std::vector<std::uint32_t> group;
            rest.clear();
            for (std::uint32_t i : pending)
                (same_key(rows[i], rows[pending.front()]) ? group : rest).push_back(i);
            if (group.size() >= 2) groups.push_back(std::move(group));
            pending.swap(rest);
        }
    }
    std::sort(groups.begin(), groups.end(),
              [](const auto& x, const auto& y) { return x.front() < y.front(); });

    for (const std::vector<std::uint32_t>& group : groups) {
        std::string where;
        for (std::uint32_t i : group) {
            if (!where.empty()) where += ", ";
            where += "CD";
            append_whole(where, rows[i].cd);
            where += "/DD";
            append_whole(where, rows[i].no);
        }
        const DeducteeRow& first = rows[group.front()];
        warn(result, Severity::Info, "Duplicate", {}, {}, first.pan(), first.name(),
             std::to_string(group.size()) +
                 " identical rows (same PAN, section, date, amount, TDS): " + where,
             "Confirm these are separate invoices, not a double entry");
    }
}

}  // namespace corvantis

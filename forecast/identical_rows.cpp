#include "forecast/identical_rows.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/huge_pages.hpp"
#include "forecast/row_groups.hpp"
#include "forecast/text_format.hpp"

namespace corvantis {

namespace {

// PAN, section and payment date compared as written; amount and TDS as numbers.
bool same_key(const DeducteeRow& a, const DeducteeRow& b) {
    return a.pan() == b.pan() && a.sec() == b.sec() && a.pay_raw() == b.pay_raw() &&
           a.amount == b.amount && a.tds == b.tds;
}

std::uint64_t key_hash(const DeducteeRow& row) {
    std::uint64_t h = text_hash(row.pan());
    h = mix_hash(h, text_hash(row.sec()));
    h = mix_hash(h, text_hash(row.pay_raw()));
    h = mix_hash(h, std::bit_cast<std::uint64_t>(row.amount + 0.0));  // -0 and 0 are one number
    h = mix_hash(h, std::bit_cast<std::uint64_t>(row.tds + 0.0));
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
    // Identical rows are few, so nearly every row has a key of its own.
    const RowGroups keys = group_rows(
        rows.size(), [&](std::size_t i) { return key_hash(rows[i]); },
        [&](std::size_t i, std::size_t j) { return same_key(rows[i], rows[j]); },
        [&](std::size_t i, int step) { fetch_row(rows[i], step); }, rows.size());
    // The rows of each key met more than once, together and in file order; keys in order of
    // their first row. Most keys are met once, so only the others are listed.
    constexpr std::uint32_t ONCE = 0xFFFFFFFF;
    std::vector<std::uint32_t> repeat_of =
        large_list<std::uint32_t>(keys.first_item.size());  // first a count per key
    for (std::uint32_t key : keys.group_of) ++repeat_of[key];
    std::uint32_t repeated = 0;
    for (std::uint32_t& n : repeat_of) n = n < 2 ? ONCE : repeated++;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::uint32_t i = 0; i < rows.size(); ++i)
        if (const std::uint32_t r = repeat_of[keys.group_of[i]]; r != ONCE)
            pairs.emplace_back(r, i);
    const GroupLists lists = list_by_group(repeated, pairs);

    for (std::size_t r = 0; r < repeated; ++r) {
        const std::span<const std::uint32_t> group = lists.of(r);
        std::string where;
        for (std::uint32_t i : group) {
            if (!where.empty()) where += ", ";
            where += "CD";
            append_whole(where, rows[i].cd);
            where += "/DD";
            append_whole(where, rows[i].no);
        }
        const DeducteeRow& first = rows[group.front()];
        warn_naming_row(result, Severity::Info, "Duplicate", {}, {}, first,
                        std::to_string(group.size()) +
                            " identical rows (same PAN, section, date, amount, TDS): " + where,
                        "Confirm these are separate invoices, not a double entry");
    }
}

}  // namespace corvantis

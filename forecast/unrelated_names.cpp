#include "forecast/unrelated_names.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "forecast/disjoint_pair.hpp"
#include "forecast/name_tokens.hpp"
#include "forecast/pan.hpp"
#include "forecast/row_groups.hpp"
#include "forecast/text_format.hpp"
#include "base/huge_pages.hpp"
#include "base/latin1.hpp"

namespace corvantis {

namespace {

void warn_unrelated(std::string_view pan, const std::vector<std::string>& names, double higher,
                    Result& result) {
    std::string joined;  // an empty name is one of them too, and sorts first
    for (std::size_t i = 0; i < names.size(); ++i) joined += (i == 0 ? "" : " | ") + names[i];
    std::string surname_note;
    if (pan[3] == 'P' || pan[3] == 'H')
        surname_note = " PAN 5th letter '" + std::string(1, pan[4]) +
                       "' should be the first letter of the surname.";
    warn(result, Severity::High, "PAN", {}, {}, pan, joined,
         "Same PAN quoted for unrelated deductees." + surname_note +
             " If this PAN is wrong, invalid or inoperative CPC recomputes at " + fmt_rate(higher) +
             "%",
         "Obtain and verify each deductee's own PAN");
}

// Whether one word is held by every one of the names, which then are all related. Names of one
// person quoted a little differently mostly share a word, and this settles them one name at a
// time, without holding the words of every name at once.
bool a_word_in_every_name(std::span<const DeducteeRow> rows,
                          std::span<const std::uint32_t> quoted_rows) {
    std::vector<std::string> common = name_tokens(rows[quoted_rows.front()].name());
    std::vector<std::string> both;
    for (const std::uint32_t i : quoted_rows.subspan(1)) {
        if (common.empty()) return false;
        const std::vector<std::string> words = name_tokens(rows[i].name());
        both.clear();
        std::set_intersection(common.begin(), common.end(), words.begin(), words.end(),
                              std::back_inserter(both));
        common.swap(both);
    }
    return !common.empty();
}

}  // namespace

void unrelated_names_check(std::span<const DeducteeRow> rows, double higher, Result& result) {
    // Well-formed PANs numbered in order of first appearance, and for each row whose name as
    // written differs from the previous name of its PAN, the PAN's number and the row.
    std::vector<std::uint32_t> well_formed;
    well_formed.reserve(rows.size());  // nearly every PAN is well formed
    prefer_huge_pages(well_formed.data(), rows.size() * sizeof(std::uint32_t));
    for (std::uint32_t i = 0; i < rows.size(); ++i)
        if (is_well_formed_pan(rows[i].pan())) well_formed.push_back(i);
    const RowGroups groups = group_rows(
        well_formed.size(), [&](std::size_t k) { return text_hash(rows[well_formed[k]].pan()); },
        [&](std::size_t a, std::size_t b) {
            return rows[well_formed[a]].pan() == rows[well_formed[b]].pan();
        },
        [&](std::size_t k, int step) { fetch_row(rows[well_formed[k]], step); });
    const std::size_t pan_count = groups.first_item.size();
    std::vector<std::string_view> previous_name(pan_count);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> quoted;
    for (std::size_t k = 0; k < well_formed.size(); ++k) {
        const std::uint32_t p = groups.group_of[k];
        const DeducteeRow& row = rows[well_formed[k]];
        if (groups.first_item[p] != k && previous_name[p] == row.name()) continue;
        previous_name[p] = row.name();
        quoted.emplace_back(p, well_formed[k]);
    }
    // The rows of each PAN together, in file order.
    const GroupLists by_pan = list_by_group(pan_count, quoted);

    std::vector<std::vector<std::string>> word_sets;
    std::vector<std::string> names;
    for (std::size_t p = 0; p < pan_count; ++p) {
        const std::span<const std::uint32_t> quoted_rows = by_pan.of(p);
        if (quoted_rows.size() < 2 || a_word_in_every_name(rows, quoted_rows)) continue;
        // Repeats of one name change nothing: their word sets meet, unless they are empty,
        // and a name without words is unrelated to any other name, not to itself.
        word_sets.clear();
        bool no_words = false;
        for (std::uint32_t i : quoted_rows) {
            word_sets.push_back(name_tokens(rows[i].name()));
            no_words = no_words || word_sets.back().empty();
        }
        if (!no_words && !any_disjoint_pair(word_sets)) continue;
        // Distinct names, trimmed and upper-cased, in character-code order.
        names.clear();
        for (std::uint32_t i : quoted_rows) names.push_back(upper_utf8(trim_utf8(rows[i].name())));
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        if (names.size() >= 2)
            warn_unrelated(rows[well_formed[groups.first_item[p]]].pan(), names, higher, result);
    }
}

}  // namespace corvantis

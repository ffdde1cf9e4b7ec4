#include "forecast/unrelated_names.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "forecast/disjoint_pair.hpp"
#include "forecast/name_tokens.hpp"
#include "forecast/pan.hpp"
#include "forecast/text_format.hpp"
#include "statement/latin1.hpp"

namespace corvantis {

namespace {

void warn_unrelated(std::string_view pan, const std::vector<std::string>& names, double higher,
                    Result& result) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) joined += " | ";
        joined += name;
    }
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

}  // namespace

void unrelated_names_check(std::span<const DeducteeRow> rows, double higher, Result& result) {
    // Well-formed PANs numbered in order of first appearance, and for each row whose name as
    // written differs from the previous name of its PAN, the PAN's number and the row.
    std::unordered_map<std::string_view, std::uint32_t> pan_number;
    std::vector<std::string_view> pans, previous_name;
    std::vector<std::uint32_t> quoted_count;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> quoted;
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
        const DeducteeRow& row = rows[i];
        if (!is_well_formed_pan(row.pan())) continue;
        const auto [it, added] =
            pan_number.try_emplace(row.pan(), static_cast<std::uint32_t>(pans.size()));
        if (added) {
            pans.push_back(row.pan());
            previous_name.push_back(row.name());
            quoted_count.push_back(0);
        } else if (previous_name[it->second] == row.name()) {
            continue;
        }
        previous_name[it->second] = row.name();
        ++quoted_count[it->second];
        quoted.emplace_back(it->second, i);
    }
    // The rows of each PAN together, in file order.
    std::vector<std::size_t> start(pans.size() + 1, 0);
    for (std::size_t p = 0; p < pans.size(); ++p) start[p + 1] = start[p] + quoted_count[p];
    std::vector<std::uint32_t> by_pan(quoted.size());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (const auto& [pan, row] : quoted) by_pan[next[pan]++] = row;

    std::vector<std::vector<std::string>> word_sets;
    std::vector<std::string> names;
    for (std::size_t p = 0; p < pans.size(); ++p) {
        if (quoted_count[p] < 2) continue;
        const auto quoted_rows = std::span(by_pan).subspan(start[p], quoted_count[p]);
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
        if (names.size() >= 2) warn_unrelated(pans[p], names, higher, result);
    }
}

}  // namespace corvantis

// What the rate assessment keeps across the row pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "statement/records.hpp"

namespace corvantis {

struct RateState {
    // Amount paid per PAN and section over the whole file, complete before the pass: the rows
    // (from `first_row`) numbered by their PAN and section, and the total of each number.
    const DeducteeRow* first_row = nullptr;
    std::vector<std::uint32_t> pan_section_of;
    std::vector<double> pan_section_total;
    // The total paid over the file to the PAN of `row` under its section.
    double pan_section_total_of(const DeducteeRow& row) const {
        return pan_section_total[pan_section_of[static_cast<std::size_t>(&row - first_row)]];
    }
    // Per PAN and section, its first row (as an index from `first_row`).
    std::vector<std::uint32_t> pan_section_first;
    // Kept only when the statement is forecast with the others of its tax year: per PAN and
    // section, the rows without TDS that passed because the file's total stayed within the
    // threshold, and the first of them.
    std::vector<std::uint32_t> excused_rows;
    std::vector<const DeducteeRow*> first_excused;
    // Counts `row` among the rows its PAN and section excused, when they are kept.
    void note_excused(const DeducteeRow& row) {
        if (excused_rows.empty()) return;
        const std::uint32_t group = pan_section_of[static_cast<std::size_t>(&row - first_row)];
        if (excused_rows[group]++ == 0) first_excused[group] = &row;
    }
    // Amount consumed per certificate number by earlier rows of the file.
    std::unordered_map<std::string_view, double> cert_usage;
    // Certificate numbers already warned about as missing from the settings.
    std::unordered_set<std::string_view> certs_warned;
};

}  // namespace corvantis

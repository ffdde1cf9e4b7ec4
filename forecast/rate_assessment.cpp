/*
 * Builds the state shared by the row pass, then assesses rows one at a time against it.
 * prepare_rate_state has to run first and over the same records, because a row's total is found by
 * its position in them. For each row assess_rate works out the rate in file, takes a decision from
 * the 27Q or the resident branch and hands it to record_short_deduction.
 */
#include "forecast/rate_assessment.hpp"

#include <optional>
#include <span>

#include "base/huge_pages.hpp"
#include "forecast/rate_decision.hpp"
#include "forecast/rate_state.hpp"
#include "forecast/record_short_deduction.hpp"
#include "forecast/required_rate.hpp"
#include "forecast/row_groups.hpp"
#include "forecast/section_pan_warnings.hpp"

namespace corvantis {

namespace {

// The rate in file: the row's rate unless 0, else TDS / amount * 100, else 0.
double stmt_rate(const DeducteeRow& row) {
    if (row.rate != 0) return row.rate;
    // Rate 0, amount 50,000 and TDS 500 give 500 / 50,000 * 100 = 1.
    if (row.amount != 0) return row.tds / row.amount * 100;
    return 0;
}

}  // namespace

// Deletes the state where RateState is a complete type.
void RateStateDeleter::operator()(RateState* state) const {
    delete state;
}

RateStatePtr prepare_rate_state(const StatementRecords& records, bool track_excused) {
    RateStatePtr state(new RateState);
    // Every row counts, whatever its section or PAN, so that each row sees the file's total.
    const std::span<const DeducteeRow> rows = records.all_dd;
    RowGroups groups = group_rows(
        rows.size(),
        [&](std::size_t i) { return mix_hash(text_hash(rows[i].pan()), text_hash(rows[i].sec())); },
        [&](std::size_t i, std::size_t j) {
            return rows[i].pan() == rows[j].pan() && rows[i].sec() == rows[j].sec();
        },
        [&](std::size_t i, int step) { fetch_row(rows[i], step); });
    // Rows are later numbered by their distance from this pointer, so the row list must not move
    // while the state is in use, and a copy of a row cannot be looked up.
    state->first_row = rows.data();
    state->pan_section_total = large_list<double>(groups.first_item.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        state->pan_section_total[groups.group_of[i]] += rows[i].amount;
    // Moved only now because the sizing and the loop above still read both lists.
    state->pan_section_of = std::move(groups.group_of);
    state->pan_section_first = std::move(groups.first_item);
    // Otherwise the lists stay empty, which is how note_excused knows to keep nothing.
    if (track_excused) {
        state->excused_rows.assign(state->pan_section_total.size(), 0);
        state->first_excused.assign(state->pan_section_total.size(), nullptr);
    }
    return state;
}

void assess_rate(const DeducteeRow& row, const RowContext& context, RateState& state,
                 const Settings& settings, const EngineValues& values, Result& result) {
    const double stmt = stmt_rate(row);
    std::optional<RateDecision> decision;
    if (values.is_27q) {
        decision = nr_required_rate(row, context, stmt, values);
    } else {
        decision = resident_required_rate(row, context, stmt, state, settings, values, result);
        // No decision ends the row here, before the Section / PAN warnings and the short
        // deduction.
        if (!decision) return;
        section_pan_warnings(row, context, settings, result);
    }
    record_short_deduction(row, context, stmt, *decision, state, settings, values, result);
}

}  // namespace corvantis

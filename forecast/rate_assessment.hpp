// The rate assessment of a deductee row in the row pass: its required rate (required_rate,
// certificate_rate), the Section / PAN warnings (section_pan_warnings) and its short deduction
// (record_short_deduction).
#pragma once

#include <memory>

#include "forecast/engine_values.hpp"
#include "forecast/result.hpp"
#include "forecast/row_context.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// State carried across the row pass; built once before it.
struct RateState;
struct RateStateDeleter {
    void operator()(RateState* state) const;
};
using RateStatePtr = std::unique_ptr<RateState, RateStateDeleter>;

// Builds the PAN-and-section totals over all rows and empty certificate state. With
// `track_excused` it also counts the rows that pass within an annual threshold, which the
// statement's tax year needs.
RateStatePtr prepare_rate_state(const StatementRecords& records, bool track_excused = false);

// Decides the required rate of one row, raises its certificate and Section / PAN warnings and
// appends its ShortDeductionRow.
void assess_rate(const DeducteeRow& row, const RowContext& context, RateState& state,
                 const Settings& settings, const EngineValues& values, Result& result);

}  // namespace corvantis

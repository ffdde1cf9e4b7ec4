// Deductee rows that repeat the same PAN, section, payment date, amount and TDS.
#pragma once

#include <span>

#include "forecast/result.hpp"
#include "statement/records.hpp"

namespace corvantis {

// One warning per repeated row key, in order of the key's first row.
void identical_rows_check(std::span<const DeducteeRow> rows, Result& result);

}  // namespace corvantis

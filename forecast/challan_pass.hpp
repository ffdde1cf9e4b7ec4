// The challans: what each deposit covers of the TDS its rows tag to it, and when it was paid.
#pragma once

#include "forecast/deposit_pool.hpp"
#include "forecast/engine_values.hpp"
#include "forecast/identity_checks.hpp"
#include "forecast/result.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// For each group of challan records that quote one deposit: a deposit shared by several
// records, the balance drawn on row by row, the allocation rows, short payment with its
// interest, a challan dated before the deductions it pays for, and interest on late payment.
//
// With the deductor's other statements (`pool`, not null), each deposit's balance starts at what
// the earlier statements left of it, a deposit they quoted under another form is warned of, and
// the Result's deposit_pool tells what its deposits gave.
void challan_pass(const StatementRecords& records, const Settings& settings,
                  const EngineValues& values, const DeductorFacts& deductor, Result& result,
                  const DepositPool* pool = nullptr);

}  // namespace corvantis

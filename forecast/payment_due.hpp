// When deducted tax must reach the government.
#pragma once

#include "statement/records.hpp"

namespace corvantis {

// The due date of TDS deducted on `ded`: the same day for a Government office's book entry,
// 30 April for a March deduction, 7 January of the next year for a December deduction, the 7th
// of the next month otherwise.
Date payment_due_date(Date ded, bool book_entry = false);

}  // namespace corvantis

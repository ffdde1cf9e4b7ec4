// What is wrong with the file as a whole, before any row is read for its figures.
#pragma once

#include "forecast/result.hpp"
#include "statement/records.hpp"

namespace corvantis {

// Warns about the reader's problems, a declared challan count the file does not have, and a
// batch total that differs from the sum of the challans.
void file_structure_checks(const StatementRecords& records, Result& result);

}  // namespace corvantis

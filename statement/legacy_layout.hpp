// Statements in the eTDS layout of tax years up to 2025-26 (Forms 24Q, 26Q, 27Q, 27EQ) put the
// same values at other positions; read with the 2026 positions they would give plausible but
// wrong figures, so they are recognised and refused.
#pragma once

#include <cstddef>
#include <string>

#include "statement/records.hpp"

namespace corvantis {

// Field counts of the first challan and deductee lines of a file (0 when there is none).
struct RecordWidths {
    std::size_t challan = 0;
    std::size_t deductee = 0;
};

// Fails when the batch header names an old form, or names neither 140 nor 144 and the records
// are as wide as the old layout's (challan records of about 41 fields, deductee records of about
// 54, against 30 and 45 in the 2026 layout).
void refuse_old_layout(const HeaderRecord& batch_header, const RecordWidths& widths);

}  // namespace corvantis

/*
 * Holds the batch header's declared challan count and total against the challan records, and
 * passes on the reader's problems. Each finding becomes a High warning in the Result, tied to the
 * file and not to a row. The batch header must be present.
 */
#include "forecast/file_structure_checks.hpp"

#include <cmath>

#include "forecast/money.hpp"
#include "forecast/text_format.hpp"
#include "statement/value_forms.hpp"

namespace corvantis {

void file_structure_checks(const StatementRecords& records, Result& result) {
    for (const std::string& problem : records.problems)
        warn(result, Severity::High, "File structure", {}, {}, "", "", problem,
             "Regenerate the file from the TDS utility");

    const HeaderRecord& bh = *records.bh;
    const double declared = whole(field(bh, 3));
    if (declared != static_cast<double>(records.challans.size()))
        warn(result, Severity::High, "File structure", {}, {}, "", "",
             "Batch header says " + std::string(field(bh, 3)) + " challans, file has " +
                 std::to_string(records.challans.size()),
             "Regenerate the file");

    const double batch_total = num(field(bh, 46));
    const double challan_sum =
        r2(exact_sum(records.challans, [](const ChallanRecord& c) { return c.total; }));
    // A batch total of 0 is not compared. The tolerance is below one paisa, so a difference of
    // 0.01 warns while floating-point residue does not.
    if (batch_total != 0 && std::fabs(batch_total - challan_sum) > 0.004)
        warn(result, Severity::High, "File structure", {}, {}, "", "",
             "Batch total Rs " + fmt_amount(batch_total) + " differs from sum of challans Rs " +
                 fmt_amount(challan_sum),
             "Regenerate the file");
}

}  // namespace corvantis

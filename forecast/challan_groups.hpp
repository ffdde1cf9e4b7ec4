// Challan records that quote one deposit: same BSR code, challan serial and raw date text.
#pragma once

#include <span>
#include <vector>

#include "statement/records.hpp"

namespace corvantis {

struct ChallanGroup {
    // The group's records in file order; the first supplies the tax, date and deposit mode.
    std::vector<const ChallanRecord*> records;

    const ChallanRecord& first() const { return *records.front(); }
};

// The groups in order of their key's first occurrence. The key texts are compared exactly as
// read after trimming: serial 00123 and 123 are different deposits.
std::vector<ChallanGroup> challan_groups(std::span<const ChallanRecord> challans);

}  // namespace corvantis

// What the row pass hands the rate assessment with each row that has a section rule.
#pragma once

#include "forecast/engine_values.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

struct RowContext {
    const SectionRule* rule = nullptr;  // the row's SectionRule (never null here)
    PanFault pan_fault = PanFault::None;
    bool pan_bad = false;  // pan_fault is not None
    double act_rate = 0;   // the rule's `rate`
    OptDate base_date;     // payment date, else deduction date
};

}  // namespace corvantis

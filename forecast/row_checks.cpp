#include "forecast/rate_assessment.hpp"
#include "forecast/steps.hpp"

namespace corvantis {

namespace {

// The SectionRule of a section code: absent when there is no entry or the entry is empty.
const Settings* section_rule(const Settings& settings, std::string_view sec) {
    const Settings* sections = member(settings, "sections");
    const Settings* rule = sections ? member(*sections, sec) : nullptr;
    if (!rule || rule->empty()) return nullptr;
    return rule;
}

}  // namespace

void row_pass(const StatementRecords& records, const Settings& settings,
              const EngineValues& values, Result& result) {
    RateStatePtr state = prepare_rate_state(records);
    for (const DeducteeRow& row : records.all_dd) {
        const Settings* rule = section_rule(settings, row.sec);
        RowContext context;
        context.rule = rule;
        context.pan_bad = values.pan_bad(row.pan);
        context.base_date = row.pay_date ? row.pay_date : row.ded_date;
        if (rule) {
            context.act_rate = setting_number(member(*rule, "rate"),
                                              "section " + std::string(row.sec) + " 'rate'");
        }
        // Row checks (dates, quarter, amounts, late deduction, PAN errors) come here.
        if (!rule) continue;
        assess_rate(row, context, *state, settings, values, result);
    }
}

}  // namespace corvantis

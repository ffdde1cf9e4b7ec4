#include "forecast/rate_assessment.hpp"

namespace corvantis {

struct RateState {};

void RateStateDeleter::operator()(RateState* state) const { delete state; }

RateStatePtr prepare_rate_state(const StatementRecords&) { return RateStatePtr(new RateState); }

void assess_rate(const DeducteeRow&, const RowContext&, RateState&, const Settings&,
                 const EngineValues&, Result&) {}

}  // namespace corvantis

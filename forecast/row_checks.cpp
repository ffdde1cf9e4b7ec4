#include "forecast/rate_assessment.hpp"
#include "forecast/steps.hpp"

namespace corvantis {

void row_pass(const StatementRecords&, const Settings&, const EngineValues&, Result&) {}

}  // namespace corvantis

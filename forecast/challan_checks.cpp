/*
 * Defines challan_pass with an empty body, which leaves the Result unchanged.
 */
#include "forecast/steps.hpp"

namespace corvantis {

void challan_pass(const StatementRecords&, const Settings&, const EngineValues&,
                  const DeductorFacts&, Result&) {}

}  // namespace corvantis

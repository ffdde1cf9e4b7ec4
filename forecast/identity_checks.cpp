#include "forecast/steps.hpp"

namespace corvantis {

DeductorFacts identity_checks(const StatementRecords&, const Settings&, const EngineValues&,
                              Result&) {
    return {};
}

}  // namespace corvantis

// The name of a statement's report, chosen beside the statement.
#pragma once

#include <filesystem>

#include "base/local_time.hpp"
#include "forecast/result.hpp"

namespace corvantis {

// The report's path beside the statement: "{base}_{tan}_{form_number}_{quarter}_Corvantis.xlsx",
// with "_HHMMSS" before ".xlsx" when an existing report of that name cannot be replaced.
std::filesystem::path output_path(const std::filesystem::path& path, const Result& result,
                                  const LocalTime& now);

}  // namespace corvantis

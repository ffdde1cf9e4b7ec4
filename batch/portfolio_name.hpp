// Where a portfolio goes when the user names none: beside the run's first statement.
#pragma once

#include <filesystem>

#include "base/local_time.hpp"

namespace corvantis {

// Beside `first_statement`, named "Corvantis_Portfolio_{YYYY-MM-DD}_{HHMMSS}.xlsx" after `now`.
std::filesystem::path portfolio_path(const std::filesystem::path& first_statement,
                                     const LocalTime& now);

}  // namespace corvantis

// The forecast of one statement.
#pragma once

#include <filesystem>

#include "forecast/result.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// Reads the statement at `path` and forecasts it with `settings`.
Result analyse(const std::filesystem::path& path, const Settings& settings);
// The same for records already read; `source` is the path shown in the header block.
Result analyse_records(StatementRecords records, const std::string& source,
                       const Settings& settings);

}  // namespace corvantis

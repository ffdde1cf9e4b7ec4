// The forecast of one statement.
#pragma once

#include <filesystem>

#include "base/local_time.hpp"
#include "base/progress.hpp"
#include "forecast/result.hpp"
#include "forecast/tax_year.hpp"
#include "panlist/pan_list.hpp"
#include "settings/settings.hpp"
#include "statement/records.hpp"

namespace corvantis {

// Reads the statement at `path` and forecasts it with `settings` as at `now`, which dates the
// header block and stands in for the filing date when neither the statement nor the settings
// give one. The same statement, settings and time give the same Result. Reports the Reading
// and Checking stages to `progress` and stops with Cancelled at a check point when it asks.
//
// A statement forecast with the others of its tax year draws on the earlier quarters that
// `year` gives, and leaves its own share in the Result when asked.
//
// With the deductor's PAN status list (`pan_status`, not null), a PAN it marks inoperative or
// invalid is a PAN error as if the settings' pan_error_values held it, only with texts that name
// the list; a PAN it marks fine, or does not list, is read as without it.
Result analyse(const std::filesystem::path& path, const Settings& settings, const LocalTime& now,
               Progress& progress = no_progress(), const TaxYearPart& year = {},
               const PanStatusList* pan_status = nullptr);
// The same for records already read; `source` is the path shown in the header block.
Result analyse_records(StatementRecords records, const std::string& source,
                       const Settings& settings, const LocalTime& now,
                       Progress& progress = no_progress(), const TaxYearPart& year = {},
                       const PanStatusList* pan_status = nullptr);

}  // namespace corvantis

// One forecast run: statement path to report file, summary text and Result.
#pragma once

#include <filesystem>
#include <string>

#include "base/progress.hpp"
#include "run/report_name.hpp"
#include "run/report_totals.hpp"
#include "forecast/result.hpp"
#include "forecast/tax_year.hpp"
#include "panlist/pan_list.hpp"
#include "report/save_file.hpp"
#include "settings/settings.hpp"

namespace corvantis {

struct RunOutput {
    std::filesystem::path report_path;
    std::string summary;
    ReportTotals totals;  // the Result's sums, as the summary text shows them
    Result result;
};

// Forecasts the statement at `path` as at `now`, writes its report beside it and builds the
// summary text. Reports its stages to `progress` and stops with Cancelled at a check point when
// it asks, leaving no report. A statement forecast with the others of its tax year draws on
// the earlier quarters that `year` gives; `pan_status` is the deductor's PAN status list, or null.
RunOutput run(const std::filesystem::path& path, const Settings& settings, const LocalTime& now,
              Progress& progress = no_progress(), const TaxYearPart& year = {},
              const PanStatusList* pan_status = nullptr);

// A run whose report waits, saved and checked under its temporary name beside the statement.
struct HeldRun {
    RunOutput output;
    TempFileBeside report;  // committed, it takes output.report_path; dropped, it goes
};

// As `run`, but the report does not take its name: for a run of several statements at once,
// where a statement forecast ahead of its turn must not show its report before the turn comes.
HeldRun run_held(const std::filesystem::path& path, const Settings& settings,
                 const LocalTime& now, Progress& progress, const TaxYearPart& year,
                 const PanStatusList* pan_status);
// The eleven-line summary text.
std::string summary_text(const Result& result, const ReportTotals& totals,
                         const std::filesystem::path& report_path);

}  // namespace corvantis

// One forecast run: statement path to report file, summary text and Result.
#pragma once

#include <filesystem>
#include <string>

#include "app/report_totals.hpp"
#include "forecast/result.hpp"
#include "settings/settings.hpp"

namespace corvantis {

inline constexpr std::string_view APP_NAME = "Corvantis";
inline constexpr std::string_view APP_VERSION = "2.0";
inline constexpr std::string_view APP_DATE = "09-Oct-2026";

struct RunOutput {
    std::filesystem::path report_path;
    std::string summary;
    Result result;
};

// Forecasts the statement at `path`, writes its report beside it and builds the summary text.
RunOutput run(const std::filesystem::path& path, const Settings& settings);
// The report's path beside the statement: "{base}_{tan}_{form_number}_{quarter}_Corvantis.xlsx",
// with "_HHMMSS" before ".xlsx" when an existing report of that name cannot be replaced.
std::filesystem::path output_path(const std::filesystem::path& path, const Result& result);
// The eleven-line summary text.
std::string summary_text(const Result& result, const ReportTotals& totals,
                         const std::filesystem::path& report_path);

}  // namespace corvantis

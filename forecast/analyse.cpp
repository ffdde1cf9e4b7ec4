#include "forecast/analyse.hpp"

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "base/huge_pages.hpp"
#include "base/run_beside.hpp"
#include "base/side_thread.hpp"
#include "base/utf8_path.hpp"
#include "statement/parse_file.hpp"

// The steps of a forecast, in the order analyse_records runs them, each in a file of its name.
#include "forecast/interest_rates.hpp"
#include "forecast/engine_values.hpp"
#include "forecast/fill_header.hpp"
#include "forecast/file_structure_checks.hpp"
#include "forecast/identity_checks.hpp"
#include "forecast/row_comparison_checks.hpp"
#include "forecast/row_pass.hpp"
#include "forecast/pan_status_warning.hpp"
#include "forecast/challan_pass.hpp"
#include "forecast/deposit_pool.hpp"
#include "forecast/late_fee.hpp"
#include "forecast/tax_year.hpp"

namespace corvantis {

namespace {

// The default rows refer to the statement's rows, which move into the Result's keeping. When
// they refer to few of them, as in most statements, only those few are kept: the rest of a
// million-row statement's rows would otherwise fill memory while the report is written.
void hold_deductee_rows(Result& result, std::vector<DeducteeRow>&& rows) {
    const std::size_t referred = result.sd.size() + result.pan_err.size() + result.late_ded.size();
    if (referred * 4 > rows.size()) {
        result.hold(std::move(rows));  // the moved list keeps its rows where they are
        return;
    }
    constexpr std::uint32_t NONE = 0xFFFFFFFF;
    std::vector<std::uint32_t> kept_at = large_list<std::uint32_t>(rows.size(), NONE);
    std::vector<DeducteeRow> kept;
    kept.reserve(referred);  // never grows past this, so its rows stay where they are
    prefer_huge_pages(kept.data(), referred * sizeof(DeducteeRow));
    const auto move_ref = [&](const DeducteeRow*& row) {
        const auto i = static_cast<std::size_t>(row - rows.data());
        if (kept_at[i] == NONE) {
            kept_at[i] = static_cast<std::uint32_t>(kept.size());
            kept.push_back(*row);
        }
        row = &kept[kept_at[i]];
    };
    for (ShortDeductionRow& x : result.sd) move_ref(x.row);
    for (PanErrorRow& x : result.pan_err) move_ref(x.row);
    for (LateDeductionRow& x : result.late_ded) move_ref(x.row);
    result.hold(std::move(kept));
    std::vector<DeducteeRow>().swap(rows);
}

// Puts what the challan pass wrote to a Result of its own where it would have written it in
// `result`: its lists, which nothing before it fills, and its warnings at the end.
void take_challan_pass(Result& result, Result&& paid) {
    result.challans = std::move(paid.challans);
    result.sp = std::move(paid.sp);
    result.late_pay = std::move(paid.late_pay);
    result.deposit_pool = std::move(paid.deposit_pool);
    result.take_warnings(result.warnings.size(), std::move(paid));
}

// What the tax year could not carry, as warnings.
void year_notices(const std::vector<YearNotice>& notices, Result& result) {
    for (const YearNotice& notice : notices)
        warn(result, Severity::Medium, TAX_YEAR_AREA, {}, {}, "", "", notice.issue, notice.action);
}

}  // namespace

Result analyse_records(StatementRecords records, const std::string& source,
                       const Settings& given_settings, const LocalTime& now, Progress& progress,
                       const TaxYearPart& year, const PanStatusList* pan_status) {
    checkpoint(progress, {Stage::Checking, 0});
    // The earlier quarters' certificate use counts as if the user had typed it into the settings.
    std::optional<Settings> carried;
    if (year.earlier != nullptr && !year.earlier->certificate_use.empty())
        carried = with_carried_use(given_settings, year.earlier->certificate_use);
    const Settings& settings = carried ? *carried : given_settings;
    Result result;
    result.hold(records.text);
    result.interest_rates = interest_rates(settings);
    result.grouping = settings.number_grouping.get();
    const EngineValues values = engine_values(records, settings, now.date, pan_status);
    if (pan_status != nullptr)
        result.pan_status =
            PanStatusUse{pan_status->file_name, pan_status->pan_count(), pan_status->modified, 0};
    fill_header(records, source, values, now, result);
    file_structure_checks(records, result);
    const DeductorFacts deductor = identity_checks(records, settings, values.is_27q, result);
    // The checks that compare rows with each other and the challan pass together take about as
    // long as the row pass and share nothing with it, so they run beside it, each on a Result of
    // its own; their warnings and rows go where they belong, and a failure of the challan pass
    // is raised where the pass stands in the order. A small statement's passes take less time
    // than starting a thread.
    Result compared;
    Result paid;
    paid.identity = result.identity;
    std::exception_ptr paid_error;
    const std::size_t compared_at = result.warnings.size();
    run_beside(
        [&] {
            row_comparison_checks(records, values, compared);
            try {
                challan_pass(records, settings, values, deductor, paid, year.deposits);
            } catch (...) {
                paid_error = std::current_exception();
            }
        },
        [&] { row_pass(records, settings, values, result, progress, year); },
        records.all_dd.size() >= ROWS_WORTH_A_THREAD);
    result.take_warnings(compared_at, std::move(compared));
    pan_status_warning(records, values, result);
    checkpoint(progress, {Stage::Checking, 1});
    if (paid_error) std::rethrow_exception(paid_error);
    take_challan_pass(result, std::move(paid));
    late_fee(records, settings, values, result);
    if (year.earlier != nullptr) {
        result.tax_year_note = carried_note(*year.earlier);
        year_notices(year.earlier->notices, result);
    }
    if (year.deposits != nullptr) year_notices(year.deposits->notices, result);
    hold_deductee_rows(result, std::move(records.all_dd));
    return result;
}

Result analyse(const std::filesystem::path& path, const Settings& settings, const LocalTime& now,
               Progress& progress, const TaxYearPart& year, const PanStatusList* pan_status) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    checkpoint(progress, {Stage::Reading, -1});
    StatementRecords records = parse_file(path, progress);
    return analyse_records(std::move(records), utf8_of_path(absolute), settings, now, progress,
                           year, pan_status);
}

}  // namespace corvantis

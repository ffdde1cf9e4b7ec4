#include "forecast/analyse.hpp"

#include "app/run_beside.hpp"
#include "app/utf8_path.hpp"
#include "forecast/steps.hpp"
#include "statement/parse_file.hpp"

namespace corvantis {

Result analyse_records(StatementRecords records, const std::string& source,
                       const Settings& settings) {
    Result result;
    result.hold(records.text);
    const EngineValues values = engine_values(records, settings);
    fill_header(records, source, values, result);
    file_structure_checks(records, result);
    const DeductorFacts deductor = identity_checks(records, settings, result);
    // The checks that compare rows with each other take about as long as the row pass and
    // share nothing with it, so they run beside it; their warnings go where they belong.
    Result compared;
    const std::size_t compared_at = result.warnings.size();
    run_beside([&] { row_comparison_checks(records, values, compared); },
               [&] { row_pass(records, settings, values, result); });
    result.take_warnings(compared_at, std::move(compared));
    challan_pass(records, settings, values, deductor, result);
    late_fee(records, settings, values, result);
    // The default rows refer to the statement's rows, which move into the Result's keeping.
    result.hold(std::move(records.all_dd));
    return result;
}

Result analyse(const std::filesystem::path& path, const Settings& settings) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    return analyse_records(parse_file(path), utf8_of_path(absolute), settings);
}

}  // namespace corvantis

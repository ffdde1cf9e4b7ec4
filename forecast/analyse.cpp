#include "forecast/analyse.hpp"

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
    const DeductorFacts deductor = identity_checks(records, settings, values, result);
    row_pass(records, settings, values, result);
    challan_pass(records, settings, values, deductor, result);
    late_fee(records, settings, values, result);
    return result;
}

Result analyse(const std::filesystem::path& path, const Settings& settings) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    return analyse_records(parse_file(path), utf8_of_path(absolute), settings);
}

}  // namespace corvantis

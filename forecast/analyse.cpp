#include "forecast/analyse.hpp"

#include <exception>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>

#include "app/utf8_path.hpp"
#include "forecast/steps.hpp"
#include "statement/parse_file.hpp"

namespace corvantis {

namespace {

// Runs `side` on a thread of its own while `main` runs on this one, and returns when both are
// done; an exception of either is thrown here, the main one first. Without a second thread
// both run here, one after the other.
void run_beside(const std::function<void()>& side, const std::function<void()>& main) {
    std::exception_ptr side_error;
    const auto guarded = [&] {
        try {
            side();
        } catch (...) {
            side_error = std::current_exception();
        }
    };
    std::optional<std::jthread> thread;
    try {
        thread.emplace(guarded);
    } catch (const std::system_error&) {
        guarded();
    }
    std::exception_ptr main_error;
    try {
        main();
    } catch (...) {
        main_error = std::current_exception();
    }
    thread.reset();  // joins
    if (main_error) std::rethrow_exception(main_error);
    if (side_error) std::rethrow_exception(side_error);
}

}  // namespace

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
    return result;
}

Result analyse(const std::filesystem::path& path, const Settings& settings) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    return analyse_records(parse_file(path), utf8_of_path(absolute), settings);
}

}  // namespace corvantis

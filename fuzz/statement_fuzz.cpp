// Fuzz target: the statement reader and the whole forecast on a statement held in memory.
// A statement may fail only as "not a statement"; with the built-in settings nothing in its
// content may fail the forecast, and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/error.hpp"
#include "run/run.hpp"
#include "forecast/analyse.hpp"
#include "fuzz/fuzz_support.hpp"
#include "settings/load_settings.hpp"
#include "statement/parse_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvantis;
    static const Settings settings = default_settings();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    StatementRecords records;
    try {
        records = parse_text(text);
    } catch (const Error&) {
        return 0;  // not a statement, or a layout the reader refuses
    }
    try {
        const Result result =
            analyse_records(std::move(records), "/fuzz/statement.txt", settings, local_now());
        (void)summary_text(result, report_totals(result), "/fuzz/statement_report.xlsx");
    } catch (const Error& e) {
        fuzz::finding(std::string("a statement's content failed the forecast: ") + e.what());
    }
    return 0;
}

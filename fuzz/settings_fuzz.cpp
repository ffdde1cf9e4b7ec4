// Fuzz target: the settings loader on any settings file, then a forecast of three fixed
// statements (Form 140 with certificate rows, Form 140 example, Form 144) with what it loaded.
// A bad settings file may fail the load or the forecast only with an error naming the file;
// never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "run/run.hpp"
#include "forecast/analyse.hpp"
#include "fuzz/fuzz_support.hpp"
#include "base/program.hpp"
#include "settings/load_settings.hpp"
#include "statement/parse_file.hpp"

namespace {

const std::vector<std::string>& statements() {
    static const std::vector<std::string> texts = [] {
        const std::filesystem::path source = CORVANTIS_SOURCE_DIR;
        std::vector<std::string> out;
        for (const char* file : {"fuzz/certificate_rows.txt", "examples/Q1_2026-27_Form140.txt",
                                 "tests/statement/samples/144RQ1.txt"}) {
            out.push_back(corvantis::fuzz::read_whole(source / file));
            if (out.back().empty()) corvantis::fuzz::finding(std::string("missing ") + file);
        }
        return out;
    }();
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvantis;
    static const fuzz::ScratchDir dir;
    fuzz::write_whole(dir.path / CONFIG_NAME,
                      std::string_view(reinterpret_cast<const char*>(data), size));
    Settings settings;
    try {
        settings = load_settings_from(dir.path);
    } catch (const Error& e) {
        if (std::string_view(e.what()).find(CONFIG_NAME) == std::string_view::npos)
            fuzz::finding(std::string("a load error that does not name the file: ") + e.what());
        return 0;
    }
    for (const std::string& text : statements()) {
        try {
            const Result result =
                analyse_records(parse_text(text), "/fuzz/statement.txt", settings, local_now());
            (void)summary_text(result, report_totals(result), "/fuzz/statement_report.xlsx");
        } catch (const Error& e) {
            // A setting the engine cannot use fails the run, with a message naming the file.
            if (std::string_view(e.what()).find(CONFIG_NAME) == std::string_view::npos)
                fuzz::finding(std::string("a settings error that does not name the file: ") +
                              e.what());
        }
    }
    return 0;
}

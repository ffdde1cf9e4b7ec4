// Fuzz target: the full run of one statement file, report included. A run either fails with
// a clear error and leaves nothing behind, or leaves exactly one sound workbook beside the
// statement (a whole zip whose XML parts parse, eight sheets) and no temporary file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/local_time.hpp"
#include "base/error.hpp"
#include "run/run.hpp"
#include "fuzz/fuzz_support.hpp"
#include "settings/load_settings.hpp"

namespace {

// The names in `dir` other than the statement's.
std::vector<std::filesystem::path> left_behind(const std::filesystem::path& dir,
                                               const std::filesystem::path& statement) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path() != statement) out.push_back(entry.path());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvantis;
    static const Settings settings = default_settings();
    static const fuzz::ScratchDir dir;
    const std::filesystem::path statement = dir.path / "Q1 stmt.txt";
    fuzz::write_whole(statement, std::string_view(reinterpret_cast<const char*>(data), size));
    std::filesystem::path report;
    try {
        report = run(statement, settings, local_now()).report_path;
    } catch (const Error&) {
        const auto files = left_behind(dir.path, statement);
        if (!files.empty()) fuzz::finding("a failed run left " + files.front().string());
        return 0;
    }
    if (report.parent_path() != dir.path)
        fuzz::finding("report outside the statement's folder: " + report.string());
    const auto files = left_behind(dir.path, statement);
    if (files.size() != 1 || files.front() != report)
        fuzz::finding("the run left " + std::to_string(files.size()) +
                      " files instead of its report");
    if (const std::string fault = fuzz::workbook_fault(report); !fault.empty())
        fuzz::finding("unsound workbook: " + fault);
    std::filesystem::remove(report);
    return 0;
}

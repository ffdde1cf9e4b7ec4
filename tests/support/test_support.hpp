// Helpers shared by the tests: fixture statements, temporary folders, running the program.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forecast/result.hpp"
#include "panlist/pan_list.hpp"
#include "settings/settings.hpp"

namespace corvantis::test {

// A folder under the system's temporary folder, removed when the object goes.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path path;
};

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string read_file(const std::filesystem::path& path);
std::filesystem::path source_dir();

// The bundled statements (the example and the test samples) as paths relative to the source
// folder, with forward slashes on every system, in name order.
std::vector<std::string> bundled_statements();

// Whether the build checks memory with AddressSanitizer, whose shadow memory takes more address
// space than a limit on it can allow.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

#ifndef _WIN32
// Runs `body` in a child process whose address space may grow by at most `room` bytes beyond
// what it has when the child starts. Returns body's value as the child's exit status,
// IN_CHILD_THREW when body threw (std::bad_alloc when out of memory), -1 when the child was
// killed.
constexpr int IN_CHILD_THREW = 125;
int in_child_with_memory_room(std::size_t room, const std::function<int()>& body);
#endif

// Builds statement lines. Fields not given are empty.
struct Line {
    std::vector<std::string> fields;
    Line& set(std::size_t position, std::string value);
    std::string text() const;  // joined with carets
};

// A file header; `file_date` DDMMYYYY.
Line fh(const std::string& file_date = "20072026");
// A batch header: challan count, form, TAN, deductor PAN, financial year, quarter, name, type,
// total.
Line bh(const std::string& challans = "1", const std::string& form = "140",
        const std::string& quarter = "Q1", const std::string& fy = "202627");
// A challan record: serial, row count, tax, BSR, challan serial, date.
Line cd(int no, int count, const std::string& tax, const std::string& date = "05062026",
        const std::string& bsr = "0510308", const std::string& serial = "12345");
// A deductee row: serial, PAN, name, section, payment date, amount, tds, deposited, deduction date.
Line dd(int no, const std::string& pan, const std::string& name, const std::string& section,
        const std::string& pay_date, const std::string& amount, const std::string& tds,
        const std::string& deposited = "", const std::string& ded_date = "");

// Joins lines with LF.
std::string statement(const std::vector<Line>& lines);

// Forecasts statement text in memory with the given settings (built-in when omitted).
Result forecast_text(const std::string& text, const Settings& settings);
Result forecast_text(const std::string& text);

// The distinct deductee PANs of the statement at `path`, in the order first quoted.
std::vector<std::string> statement_pans(const std::filesystem::path& path);

// A PAN status list of (PAN, status text) entries, read from the CSV a portal might give, named
// "pan_status.csv" and modified on 1 December 2026 at 09:00.
PanStatusList pan_list(const std::vector<std::pair<std::string, std::string>>& entries);

// The built-in settings with `patch` laid over them as a settings file would be, read.
Settings settings_with(const std::string& patch_json);

// Copies the built program into `folder` as `name` (its own file name when empty) and returns
// the copy's path. On Windows the DLLs beside the program go with it, which it needs to start.
// A copy of its own reads and writes the settings file in that folder.
std::filesystem::path copy_program(const std::filesystem::path& folder,
                                   const std::filesystem::path& name = {});

// Runs the built program with arguments (UTF-8 text); returns exit status, standard output and
// error. On Windows the outputs' CR LF line breaks are read back as LF. With
// StandardOutput::Absent the program starts without any standard output, as a windowed build.
struct RunOutcome {
    int status = -1;
    std::string out;
    std::string err;
};
enum class StandardOutput { Captured, Absent };
RunOutcome run_program(const std::filesystem::path& exe, const std::vector<std::string>& args,
                       const std::filesystem::path& working_dir = {},
                       StandardOutput standard_output = StandardOutput::Captured);

}  // namespace corvantis::test

// Runs one statement through every stage of a forecast and reports each stage's wall time, the
// peak resident memory, the page faults of each stage (read/forecast/write) and the report's
// size, as one line of key=value pairs.
//   bench_run_stages STATEMENT REPORT.xlsx
#ifdef _WIN32
#include <windows.h>
// psapi.h after windows.h
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "base/reuse_freed_memory.hpp"
#include "forecast/analyse.hpp"
#include "report/write_excel.hpp"
#include "settings/load_settings.hpp"
#include "statement/parse_file.hpp"

namespace {

// The process's peak resident memory in MiB.
double peak_mb() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize) / 1048576.0;
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
#endif
}

// The page faults the process has taken so far: memory touched for the first time, mostly.
double page_faults() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PageFaultCount);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
#endif
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_run_stages STATEMENT REPORT.xlsx\n");
        return 2;
    }
    corvantis::reuse_freed_memory();  // as the program does
    try {
        const corvantis::Settings settings = corvantis::default_settings();
        const double faults_before = page_faults();
        auto start = std::chrono::steady_clock::now();
        corvantis::StatementRecords records = corvantis::parse_file(argv[1]);
        const std::size_t rows = records.all_dd.size();
        const double read = seconds_since(start);
        const double read_faults = page_faults() - faults_before;
        start = std::chrono::steady_clock::now();
        corvantis::Result result = corvantis::analyse_records(std::move(records), argv[1], settings,
                                                              corvantis::local_now());
        const double forecast = seconds_since(start);
        const double forecast_faults = page_faults() - faults_before - read_faults;
        start = std::chrono::steady_clock::now();
        corvantis::write_excel(result, argv[2]);
        const double write = seconds_since(start);
        const double write_faults = page_faults() - faults_before - read_faults - forecast_faults;
        std::printf(
            "rows=%zu read_s=%.3f forecast_s=%.3f write_s=%.3f total_s=%.3f peak_mb=%.1f "
            "faults=%.0f/%.0f/%.0f report_mb=%.1f sd=%zu pan=%zu warnings=%zu\n",
            rows, read, forecast, write, read + forecast + write, peak_mb(), read_faults,
            forecast_faults, write_faults,
            std::filesystem::file_size(argv[2]) / 1048576.0, result.sd.size(),
            result.pan_err.size(), result.warnings.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_run_stages: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}

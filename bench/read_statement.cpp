// Reads one statement and reports how long it took and what it found.
//   bench_read_statement STATEMENT
#include <chrono>
#include <cstdio>
#include <exception>

#include "statement/parse_file.hpp"

// Exits with 2 on a wrong argument count and 1 when the statement can't be read, with the message
// on stderr.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_read_statement STATEMENT\n");
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        corvantis::StatementRecords records = corvantis::parse_file(argv[1]);
        // Taken before printing, so the output isn't timed; the records are still alive here, so
        // freeing them isn't timed either.
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("read %zu challans, %zu deductee rows in %.3f s\n", records.challans.size(),
                    records.all_dd.size(), took.count());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_read_statement: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}

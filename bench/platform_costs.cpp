// What the operations a forecast leans on cost on the system it runs on, each on its own, so that
// the Windows build under Wine and the Linux build can be set side by side operation by operation:
// where the program makes the same calls on both and one system takes longer for each, the time
// is that system's. Prints one line per operation: its name, nanoseconds per operation and what
// one operation is.
//   bench_platform_costs [FOLDER]   (temporary files go to the system's temporary folder, and the
//                                    named files to FOLDER, default the current one)
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Nanoseconds per operation of `run`, which does `count` operations; the fastest of five rounds.
double nanoseconds_each(std::size_t count, const std::function<void()>& run) {
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                .count();
        best = std::min(best, ns / static_cast<double>(count));
    }
    return best;
}

void print(const char* name, double ns, const char* what) {
    std::printf("%-16s %12.1f ns  %s\n", name, ns, what);
}

// Keeps the compiler from dropping a result.
volatile std::size_t sink;

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : ".";

    // A temporary file as the workbook library makes one for each part of a report: made, a
    // part written, read back, closed (and so removed).
    print("temporary file", nanoseconds_each(200, [] {
              std::array<char, 4096> part{};
              for (int i = 0; i < 200; ++i) {
                  std::FILE* f = std::tmpfile();
                  if (f == nullptr) std::abort();
                  std::fwrite(part.data(), 1, part.size(), f);
                  std::rewind(f);
                  sink = std::fread(part.data(), 1, part.size(), f);
                  std::fclose(f);
              }
          }),
          "tmpfile, 4 KB written and read back, fclose");

    // A named file made beside the statements and removed, as a report's claim is.
    print("named file", nanoseconds_each(200, [&] {
              for (int i = 0; i < 200; ++i) {
                  const std::string name = (folder / ("platform-costs-" + std::to_string(i) +
                                                      ".tmp")).string();
                  std::FILE* f = std::fopen(name.c_str(), "wb");
                  if (f == nullptr) std::abort();
                  std::fputs("claim", f);
                  std::fclose(f);
                  std::remove(name.c_str());
              }
          }),
          "fopen of a new file in the folder, 5 bytes, fclose, remove");

#ifdef _WIN32
    // Under Wine every call that makes, closes or waits on a system object is a request to
    // Wine's server, another process: this is two of them.
    print("system object", nanoseconds_each(2000, [] {
              for (int i = 0; i < 2000; ++i) CloseHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
          }),
          "an event made and closed (under Wine two requests to its server)");
#else
    // What one request to another process costs on this machine: a byte there and back through
    // two pipes, which wakes the other process and then this one.
    {
        int there[2], back[2];
        if (pipe(there) != 0 || pipe(back) != 0) std::abort();
        constexpr int TRIPS = 20000;
        const pid_t child = fork();
        if (child == 0) {
            char c;
            for (int i = 0; i < TRIPS * 5; ++i)
                if (read(there[0], &c, 1) != 1 || write(back[1], &c, 1) != 1) break;
            _exit(0);
        }
        print("round trip", nanoseconds_each(TRIPS, [&] {
                  char c = 'x';
                  for (int i = 0; i < TRIPS; ++i)
                      if (write(there[1], &c, 1) != 1 || read(back[0], &c, 1) != 1) std::abort();
              }),
              "a byte to another process and back through pipes (Wine's server request)");
        waitpid(child, nullptr, 0);
    }
#endif

    print("thread", nanoseconds_each(200, [] {
              for (int i = 0; i < 200; ++i) std::thread([] { sink = 1; }).join();
          }),
          "a thread started and joined");

    // Heap blocks of the sizes a report's cells take.
    print("heap block", nanoseconds_each(4096 * 200, [] {
              static std::array<void*, 4096> blocks;
              for (int r = 0; r < 200; ++r) {
                  for (std::size_t i = 0; i < blocks.size(); ++i)
                      blocks[i] = std::malloc(16 + (i * 7) % 200);
                  for (void* b : blocks) std::free(b);
              }
          }),
          "malloc and free of 16 to 215 bytes");

    // Memory fresh from the system, as a large statement's rows take it.
    constexpr std::size_t FRESH = std::size_t{64} << 20;
    print("fresh page", nanoseconds_each(FRESH / 4096, [] {
              auto* block = static_cast<char*>(std::malloc(FRESH));
              if (block == nullptr) std::abort();
              for (std::size_t at = 0; at < FRESH; at += 4096) block[at] = 1;
              sink = static_cast<std::size_t>(block[FRESH / 2]);
              std::free(block);
          }),
          "a 4 KB page of a 64 MB block first touched");

    std::vector<char> text(std::size_t{16} << 20, 'x');
    print("memchr", nanoseconds_each(text.size() >> 20, [&] {
              sink = std::memchr(text.data(), '\n', text.size()) == nullptr;
          }),
          "memchr over 1 MB");
    const std::string a = "ABCDE1234F", b = "ABCDE1234G";
    print("memcmp", nanoseconds_each(1'000'000, [&] {
              std::size_t differ = 0;
              for (int i = 0; i < 1'000'000; ++i) {
                  differ += std::memcmp(a.data(), b.data(), a.size() - (i & 1)) != 0;
                  sink = differ;
              }
          }),
          "memcmp of two 10-byte texts");
    return 0;
}

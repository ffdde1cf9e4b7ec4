// Two reports written at once, on two threads, as a run of several statements at once writes
// them: each is whole and as it is written alone. `./dev test` also runs this under
// ThreadSanitizer, with libxlsxwriter built for it, where a shared time conversion or a shared
// seed of its temporary file names would be reported as a data race.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "report/sample_results.hpp"
#include "report/workbook_reader.hpp"
#include "report/write_excel.hpp"
#include "support/test_support.hpp"

namespace corvantis::test {
namespace {

TEST(WorkbookThreads, TwoReportsWrittenAtOnceAreEachWhole) {
    TempDir dir;
    const Result result = full_result();
    const std::filesystem::path alone = dir.path / "alone.xlsx";
    write_excel(result, alone);
    std::vector<std::filesystem::path> paths;
    for (int t = 0; t < 2; ++t)
        paths.push_back(dir.path / ("thread" + std::to_string(t) + ".xlsx"));
    // Several rounds, so that the two threads meet in every stage of the writing.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::thread> threads;
        for (const auto& path : paths) threads.emplace_back([&result, path] { write_excel(result, path); });
        for (std::thread& t : threads) t.join();
    }
    if (!have_xml_tools()) GTEST_SKIP() << "unzip and xmllint are needed to read them back";
    const Workbook want(alone);
    for (const auto& path : paths) {
        const Workbook got(path);
        ASSERT_EQ(got.sheet_names(), want.sheet_names());
        for (const std::string& name : want.sheet_names())
            EXPECT_EQ(got.sheet(name).xml, want.sheet(name).xml) << name;
    }
}

}  // namespace
}  // namespace corvantis::test

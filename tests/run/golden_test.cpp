// Golden files: every bundled statement (the examples and the test samples) is forecast with the
// built-in settings at a fixed moment, and the whole Result, dumped as text, must equal the
// file committed under tests/run/golden/. After a change that is meant to alter a forecast,
// rewrite them with
//     CORVANTIS_REWRITE_GOLDEN=1 ctest -R Golden
// and review the difference in version control before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf8_path.hpp"
#include "forecast/analyse.hpp"
#include "settings/load_settings.hpp"
#include "statement/parse_file.hpp"
#include "support/result_dump.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

namespace fs = std::filesystem;

// The moment every golden forecast is made at: it dates the header block and stands in for a
// filing date that a statement leaves open.
constexpr LocalTime GOLDEN_NOW{Date{std::chrono::year{2026} / 12 / 16}, 10, 30, 0};

// The bundled statements, as paths relative to the source folder, with forward slashes on every
// system.
std::vector<std::string> golden_statements() {
    std::vector<std::string> out;
    for (const char* folder : {"examples", "tests/statement/samples"}) {
        for (const auto& entry : fs::directory_iterator(test::source_dir() / folder))
            if (entry.path().extension() == ".txt")
                out.push_back(std::string(folder) + "/" + utf8_of_path(entry.path().filename()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

fs::path golden_file(const std::string& statement) {
    return test::source_dir() / "tests/run/golden" / (path_of_utf8(statement).stem() += ".txt");
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, ResultEqualsTheCommittedDump) {
    const std::string& statement = GetParam();
    // The path as the header shows it is the one relative to the source folder, the same on
    // every machine.
    const Result result = analyse_records(parse_file(test::source_dir() / path_of_utf8(statement)),
                                          statement, default_settings(), GOLDEN_NOW);
    const std::string dump = test::dump_result(result);
    const fs::path expected_file = golden_file(statement);
    if (const char* rewrite = std::getenv("CORVANTIS_REWRITE_GOLDEN"); rewrite && *rewrite) {
        test::write_file(expected_file, dump);
        GTEST_SKIP() << "rewrote " << utf8_of_path(expected_file);
    }
    ASSERT_TRUE(fs::exists(expected_file))
        << utf8_of_path(expected_file) << " is missing; write it with CORVANTIS_REWRITE_GOLDEN=1";
    const std::vector<std::string> want = lines_of(test::read_file(expected_file));
    const std::vector<std::string> got = lines_of(dump);
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string w = i < want.size() ? want[i] : "(end of file)";
        const std::string g = i < got.size() ? got[i] : "(end of dump)";
        ASSERT_EQ(g, w) << utf8_of_path(expected_file) << " line " << i + 1;
    }
}

std::string test_name(const testing::TestParamInfo<std::string>& info) {
    std::string name = utf8_of_path(path_of_utf8(info.param).stem());
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Statements, Golden, testing::ValuesIn(golden_statements()), test_name);

}  // namespace
}  // namespace corvantis

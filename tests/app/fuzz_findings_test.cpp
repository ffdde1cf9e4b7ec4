// Inputs the fuzz targets (fuzz/) found to break the program, kept as regression cases.
#include <gtest/gtest.h>

#include "base/error.hpp"
#include "settings/load_config.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::TempDir;
using test::write_file;

// A settings file whose JSON is well formed but holds a number beyond the range of a double.
// The JSON library reports this as an out-of-range error, not as a syntax error; it escaped the
// loader as a bare library message that named neither the file nor the problem in plain words.
TEST(FuzzFindings, SettingsNumberBeyondDoubleRangeFailsTheLoadNamingTheFile) {
    const char* files[] = {R"({"late_fee_per_day": 1e999})",
                           R"({"certificates": {"KERT1": {"rate": 0.5, "limit": 1000e1009}}})",
                           R"({"sections": {"1027": {"rate": -1E400}}})"};
    for (const char* text : files) {
        TempDir dir;
        write_file(dir.path / "corvantis_config.json", text);
        try {
            load_config_from(dir.path);
            ADD_FAILURE() << "loaded " << text;
        } catch (const Error& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind((dir.path / "corvantis_config.json").string() +
                                        ": not valid JSON: number overflow parsing '",
                                    0),
                      0u)
                << message;
        }
    }
}

}  // namespace
}  // namespace corvantis

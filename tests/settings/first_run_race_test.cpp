// Two programs started at once beside a program without a settings file: one of them creates
// the file while the other may already read it. Neither may see it half-written.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/error.hpp"
#include "settings/default_config.hpp"
#include "settings/load_config.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

TEST(FirstRun, LoadsRacingTheFilesCreationAllGetTheBuiltInSettings) {
    const SettingsJson built_in = default_config();
    for (int round = 0; round < 30; ++round) {
        test::TempDir dir;
        std::atomic<bool> go{false};
        std::vector<std::string> failures(6);
        std::vector<std::thread> loaders;
        for (std::size_t i = 0; i < failures.size(); ++i) {
            loaders.emplace_back([&, i] {
                while (!go) std::this_thread::yield();
                try {
                    if (load_config_from(dir.path) != built_in) failures[i] = "other settings";
                } catch (const Error& e) {
                    failures[i] = e.what();
                }
            });
        }
        go = true;
        for (std::thread& t : loaders) t.join();
        for (const std::string& failure : failures) ASSERT_EQ(failure, "") << "round " << round;
        // The file is whole, and nothing else was left in the folder.
        EXPECT_EQ(SettingsJson::parse(test::read_file(dir.path / CONFIG_NAME)), built_in);
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path))
            ++files;
        EXPECT_EQ(files, 1u);
    }
}

}  // namespace
}  // namespace corvantis

// The window on a screen of 120 pixels per inch: sizes scaled by px, fonts in points, no scaling
// by Qt itself on top.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QScreen>

#include "gui/corvantis_app.hpp"
#include "gui/px.hpp"
#include "gui_test_support.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

TEST(ScreenDensity, WindowScalesToA120DpiScreen) {
    // Qt splits the platform's options at colons, so the file is named relative to the working
    // folder: a Windows path would start with a drive letter and a colon.
    const std::filesystem::path config = "screen_density_test.json";
    test::write_file(config,
                     R"({"screens": [{"name": "Dense", "x": 0, "y": 0, "width": 1920, )"
                     R"("height": 1200, "logicalDpi": 120, "logicalBaseDpi": 96, "dpr": 1}]})");
    const std::string platform = "offscreen:configfile=" + config.string();
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    test::test_app();
    std::filesystem::remove(config);
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 120);

    test::DesktopLog log;
    test::TempDir settings;
    auto hooks =
        test::hooks_for(log, settings.path, {test::source_dir() / "resources"}, std::nullopt);
    CorvantisApp app(hooks);
    QWidget& root = app;
    EXPECT_DOUBLE_EQ(app.scale(), 1.25);
    EXPECT_EQ(root.size(), QSize(1175, 912));
    EXPECT_EQ(root.minimumSize(), QSize(1025, 888));
    ASSERT_TRUE(app.logo());
    EXPECT_EQ(app.logo()->height(), 78);
    root.show();
    EXPECT_EQ(root.devicePixelRatio(), 1.0);
    EXPECT_EQ(root.size(), QSize(1175, 912));
    // 9 pt at 120 pixels per inch is 15 pixels, where the platform has fonts to measure (Qt's
    // offscreen platform on Windows has none).
    EXPECT_EQ(test::find<QLabel>(&root, "status")->font().pointSize(), 9);
    if (!QFontDatabase::families().isEmpty()) {
        EXPECT_EQ(QFontInfo(test::find<QLabel>(&root, "status")->font()).pixelSize(), 15);
    }
}

}  // namespace
}  // namespace corvantis

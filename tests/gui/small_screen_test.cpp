// The window on the screens laptops have: it opens inside the screen's free area, footer and
// status line included, and what the body cannot show scrolls rather than being cut.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <string>

#include "gui/corvantis_app.hpp"
#include "gui/result_area.hpp"
#include "gui/screen_fit.hpp"
#include "gui_test_support.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

TEST(ScreenFit, TheWindowTakesTheRoomTheScreenHas) {
    struct Case {
        const char* screen;
        QSize size, minimum;
        QRect available;
        QMargins frame;
        QRect placed;  // the window with its frame
        QSize size_placed, minimum_placed;
    };
    const Case cases[] = {
        // A large screen: the wanted sizes, the window centred.
        {"1920 x 1200 at 100 %", {940, 730}, {820, 710}, {0, 0, 1920, 1160}, {8, 31, 8, 8},
         {482, 195, 956, 769}, {940, 730}, {820, 710}},
        // 1920 x 1080 at 150 %: about 1032 pixels above the task bar.
        {"1920 x 1080 at 150 %", {1410, 1095}, {1230, 1065}, {0, 0, 1920, 1032}, {12, 45, 12, 12},
         {243, 0, 1434, 1032}, {1410, 975}, {1230, 975}},
        // 1366 x 768 at 100 %: the 730 pixels and the title bar are taller than the 728 left.
        {"1366 x 768 at 100 %", {940, 730}, {820, 710}, {0, 0, 1366, 728}, {8, 31, 8, 8},
         {205, 0, 956, 728}, {940, 689}, {820, 689}},
        // 1366 x 768 at 200 %: too narrow as well.
        {"1366 x 768 at 200 %", {1880, 1460}, {1640, 1420}, {0, 0, 1366, 728}, {16, 62, 16, 16},
         {0, 0, 1366, 728}, {1334, 650}, {1334, 650}},
        // A task bar at the top or the left: the window stays below and beside it.
        {"task bar at the top", {940, 730}, {820, 710}, {0, 40, 1366, 728}, {8, 31, 8, 8},
         {205, 40, 956, 728}, {940, 689}, {820, 689}},
        {"task bar at the left", {940, 730}, {820, 710}, {60, 0, 1306, 768}, {0, 0, 0, 0},
         {243, 19, 940, 730}, {940, 730}, {820, 710}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const WindowPlace place = place_window(c.size, c.minimum, c.available, c.frame);
        EXPECT_EQ(place.size, c.size_placed);
        EXPECT_EQ(place.minimum, c.minimum_placed);
        EXPECT_EQ(place.frame, c.placed);
        EXPECT_TRUE(c.available.contains(place.frame));
    }
}

// Two screens side by side, as Qt's offscreen platform takes them from a file: 1920 x 1080 at
// 144 pixels per inch and 1366 x 768 at 96.
void use_laptop_screens() {
    // Named relative to the working folder: Qt splits the platform's options at colons. CTest runs
    // this file's tests as processes side by side in one folder, so each names its own file (one
    // removing a shared name could take it away before another's Qt has read it).
    const std::filesystem::path config =
        "small_screen_test_" + std::to_string(QCoreApplication::applicationPid()) + ".json";
    test::write_file(config,
                     R"({"screens": [)"
                     R"({"name": "Wide", "x": 0, "y": 0, "width": 1920, "height": 1080, )"
                     R"("logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1}, )"
                     R"({"name": "Small", "x": 1920, "y": 0, "width": 1366, "height": 768, )"
                     R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString("offscreen:configfile=" + config.string()));
    test::test_app();
    std::filesystem::remove(config);
}

TEST(ScreenFit, OnLaptopScreensTheWholeWindowIsInsideAndTheBodyScrolls) {
    use_laptop_screens();
    const auto screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    struct Case {
        const char* screen;
        QSize wanted, minimum;
    };
    // 1095 high at 144 dpi does not fit 1080; 730 at 96 dpi fits 768 (no task bar here).
    const Case cases[] = {{"Wide", {1410, 1095}, {1230, 1065}}, {"Small", {940, 730}, {820, 710}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        QScreen* screen = *std::find_if(screens.begin(), screens.end(), [&c](const QScreen* s) {
            return s->name() == QLatin1String(c.screen);
        });
        test::DesktopLog log;
        test::TempDir settings;
        CorvantisApp app(test::hooks_for(log, settings.path, {}, std::nullopt), screen);
        QWidget& root = app;
        ReportTotals totals;
        Result result;
        root.findChild<ResultArea*>(QStringLiteral("results"))->show_result(result, totals, {});
        fit_to_screen(&root);
        root.show();
        QApplication::processEvents();
        const QMargins frame = root.windowHandle()->frameMargins();
        const QSize room = screen->availableGeometry().size().shrunkBy(frame);
        EXPECT_EQ(root.size(), c.wanted.boundedTo(room));
        EXPECT_EQ(root.minimumSize(), c.minimum.boundedTo(room));
        EXPECT_TRUE(screen->availableGeometry().contains(root.frameGeometry()))
            << root.frameGeometry().x() << "," << root.frameGeometry().y() << " "
            << root.frameGeometry().width() << "x" << root.frameGeometry().height() << " on "
            << root.screen()->name().toStdString();
        // At the smallest the window may be, footer and status line are whole at its bottom, and
        // the body keeps all it needs inside its scrolling area.
        root.resize(root.minimumSize());
        QApplication::processEvents();
        auto* footer = root.findChild<QWidget*>(QStringLiteral("support_footer"));
        EXPECT_EQ(footer->mapTo(&root, QPoint(0, footer->height())).y(), root.height());
        EXPECT_EQ(footer->height(), footer->sizeHint().height());
        auto* status = root.findChild<QLabel*>(QStringLiteral("status"));
        EXPECT_EQ(status->height(), status->sizeHint().height());
        auto* scroll = root.findChild<QScrollArea*>(QStringLiteral("body_scroll"));
        auto* body = root.findChild<QWidget*>(QStringLiteral("body"));
        EXPECT_GE(body->height(), body->minimumSizeHint().height());
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(),
                  std::max(0, body->height() - scroll->viewport()->height()));
    }
}

// A window far smaller than its content: the body scrolls to show all of it.
TEST(ScreenFit, WhatTheBodyCannotShowScrolls) {
    use_laptop_screens();
    test::DesktopLog log;
    test::TempDir settings;
    CorvantisApp app(test::hooks_for(log, settings.path, {}, 1.0));
    QWidget& root = app;
    ReportTotals totals;
    Result result;
    root.findChild<ResultArea*>(QStringLiteral("results"))->show_result(result, totals, {});
    root.setMinimumSize(0, 0);
    root.resize(700, 400);
    root.show();
    QApplication::processEvents();
    auto* scroll = root.findChild<QScrollArea*>(QStringLiteral("body_scroll"));
    auto* body = root.findChild<QWidget*>(QStringLiteral("body"));
    EXPECT_GE(body->height(), body->minimumSizeHint().height());
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    auto* footer = root.findChild<QWidget*>(QStringLiteral("support_footer"));
    EXPECT_EQ(footer->mapTo(&root, QPoint(0, footer->height())).y(), root.height());
}

}  // namespace
}  // namespace corvantis

// The window's figures grouped the Indian way when the settings ask for it.
#include <gtest/gtest.h>

#include <QLabel>

#include "gui/single_result.hpp"
#include "gui_test_support.hpp"
#include "run/report_totals.hpp"

namespace corvantis {
namespace {

// The texts of the tiles' values, in tile order.
QStringList tile_values(QWidget& view) {
    QStringList values;
    for (const QLabel* label : view.findChildren<QLabel*>(QStringLiteral("tile_value")))
        values << label->text();
    return values;
}

TEST(IndianFigures, TilesShowLakhsAndCroresAsTheSettingsAsk) {
    test::test_app();
    ReportTotals totals;
    totals.sd = 1500000;
    totals.sp = 12345678.9;
    totals.fee = 200;
    for (const auto& [grouping, sd, sp] :
         {std::tuple{DigitGrouping::International, "1,500,000.00", "12,345,678.90"},
          std::tuple{DigitGrouping::Indian, "15,00,000.00", "1,23,45,678.90"}}) {
        Result result;
        result.grouping = grouping;
        SingleResult view(result, totals, std::filesystem::path("report.xlsx"), 1.0, nullptr);
        const QStringList values = tile_values(view);
        ASSERT_GE(values.size(), 3);
        EXPECT_EQ(values[0], sd);
        EXPECT_TRUE(values.contains(sp)) << values.join(" | ").toStdString();
        EXPECT_TRUE(values.contains("200")) << values.join(" | ").toStdString();
    }
}

}  // namespace
}  // namespace corvantis

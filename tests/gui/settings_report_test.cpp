// The command line reads the file the settings dialog saves: the same settings saved by the
// dialog and written by hand give the same report, byte for byte but for the times it was made.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <map>

#include "base/program.hpp"
#include "gui/optional_date_edit.hpp"
#include "gui/settings_dialog.hpp"
#include "gui_test_support.hpp"
#include "settings_dialog_support.hpp"
#include "report/workbook_reader.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::click;
using test::find;
using test::row_of;
using test::table;
using test::type;
using test::type_cell;
using test::type_row;
using test::TempDir;
using test::write_file;

TEST(SettingsDialogReport, ASavedFileAndTheSameFileWrittenByHandGiveTheSameReport) {
    test::test_app();
    using test::bh;
    using test::cd;
    using test::dd;
    using test::fh;
    constexpr std::size_t REMARK = 31, CERT = 32;
    const std::string text = test::statement(
        {fh(), bh(), cd(1, 3, "1550.00"),
         dd(1, "ABCPE1234F", "ASHA RAO", "1027", "05042026", "60000.00", "300.00")
             .set(REMARK, "A")
             .set(CERT, "LDC1"),
         dd(2, "ABCPE1234F", "ASHA RAO", "1027", "05052026", "90000.00", "450.00")
             .set(REMARK, "A")
             .set(CERT, "LDC1"),
         dd(3, "ABCCR2103M", "RIVER LOGISTICS", "1024", "18052026", "40000.00", "800.00")});
    // One folder for both runs, as the report quotes the statement's path: first the file the
    // dialog saves (from the built-in settings), then the same settings written by hand.
    TempDir dir;
    const auto program = test::copy_program(dir.path);
    write_file(dir.path / "stmt.txt", text);
    auto report_parts = [&] {
        std::map<std::string, std::string> parts;
        const test::RunOutcome run = test::run_program(program, {"stmt.txt"}, dir.path);
        EXPECT_EQ(run.status, 0) << run.err;
        std::filesystem::path report;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            if (entry.path().extension() == ".xlsx") report = entry.path();
        EXPECT_FALSE(report.empty());
        if (report.empty()) return parts;
        int masked = 0;
        parts = test::masked_parts(report, masked);
        EXPECT_GT(masked, 0);
        std::filesystem::remove(report);
        return parts;
    };
    {
        SettingsDialog dialog(dir.path / CONFIG_NAME);
        QTableWidget* sections = table(dialog, "sections");
        const int fees = row_of(sections, "1027");
        type_cell(sections, fees, 2, "7.5");
        type_cell(sections, fees, 3, "30000");
        find<QLineEdit>(&dialog, "interest_short_deduction_pm")->setText("1.25");
        find<OptionalDateEdit>(&dialog, "filing_date")->pick("2026-07-31");
        find<QPushButton>(&dialog, "add_certificate")->click();
        type_row(table(dialog, "certificates"), 0, QStringList{"LDC1", "0.5", "100000", "0", "2026-04-01", "2027-03-31"});
        ASSERT_TRUE(dialog.save()) << dialog.shown_problems().join("\n").toStdString();
    }
    std::map<std::string, std::string> reports[2];
    reports[1] = report_parts();
    write_file(dir.path / CONFIG_NAME, R"({
  "sections": {
    "1027": {"desc": "Fees - professional / technical", "rate": 7.5, "threshold": 30000,
             "threshold_basis": "annual", "confirmed": true}
  },
  "interest_short_deduction_pm": 1.25,
  "filing_date": "2026-07-31",
  "certificates": {
    "LDC1": {"rate": 0.5, "limit": 100000, "consumed_before": 0, "from": "2026-04-01",
             "to": "2027-03-31"}
  }
})");
    reports[0] = report_parts();
    ASSERT_FALSE(reports[0].empty());
    EXPECT_EQ(reports[0].size(), reports[1].size());
    for (const auto& [part, text] : reports[0]) EXPECT_TRUE(text == reports[1][part]) << part;
    // The settings took effect: the certificate and the interest rate show in the report.
    EXPECT_NE(reports[1]["xl/worksheets/sheet2.xml"].find("Certificate LDC1 limit exceeded"),
              std::string::npos);
    EXPECT_NE(reports[1]["xl/worksheets/sheet2.xml"].find("Interest @ 1.25% per month"),
              std::string::npos);
}

}  // namespace
}  // namespace corvantis

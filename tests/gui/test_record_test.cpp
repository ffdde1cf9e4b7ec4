// The record that the Windows tests under Wine read from the finished program: with
// CORVANTIS_TEST_RECORD naming a file, the window writes what it shows and where its buttons
// are after a forecast, and shell requests are recorded instead of made.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gui/corvantis_app.hpp"
#include "window_record/test_record.hpp"
#include "gui/widget_helpers.hpp"
#include "gui_test_support.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

// Names a record file (in a folder with a rupee sign in its name) for the life of the object.
struct RecordFile {
    test::TempDir dir;
    std::filesystem::path file = dir.path / u8"record \u20b9.txt";
    RecordFile() {
#ifdef _WIN32
        // qputenv would take the bytes in the ANSI code page, which has no rupee sign.
        _wputenv_s(L"CORVANTIS_TEST_RECORD", file.c_str());
#else
        qputenv("CORVANTIS_TEST_RECORD", path_to_qt(file).toUtf8());
#endif
    }
    ~RecordFile() {
        qunsetenv("CORVANTIS_TEST_RECORD");
    }
    QStringList lines() const {
        QStringList all = QString::fromUtf8(test::read_file(file)).split(QLatin1Char('\n'));
        if (!all.isEmpty() && all.back().isEmpty()) all.pop_back();
        return all;
    }
};

TEST(TestRecord, AForecastRecordsTheWindowsTextsAndWhereItsButtonsAre) {
    test::test_app();
    RecordFile record;
    test::DesktopLog log;
    test::TempDir settings, folder;
    const auto statement = folder.path / "Q1.txt";
    std::filesystem::copy_file(test::source_dir() / "examples" / "Q1_2026-27_Form140.txt",
                               statement);
    CorvantisApp app(test::hooks_for(log, settings.path));
    QWidget& root = app;
    root.show();
    log.next_choices = {path_to_qt(statement)};
    app.browse();
    app.generate();
    ASSERT_TRUE(test::wait_for_run(app));
    ASSERT_TRUE(app.report().has_value());
    record_window(root);

    const QStringList lines = record.lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front(), QStringLiteral("src\t") + path_to_qt(statement));
    EXPECT_EQ(lines.back(), QStringLiteral("end"));
    for (const QString& expected : {
             QStringLiteral("status\tReport saved in the same folder as the text file."),
             QStringLiteral("minimum\t820\t710"),
             QStringLiteral("report_name\t") + path_to_qt(app.report()->filename()),
         })
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString();
    // The interest that no tile shows, under the tiles: 18,300 + 300 + 270 + 140 + 800 and this
    // 718 make the net payable of 20,530 (rounded to Rs 10).
    const QStringList interest = lines.filter(QStringLiteral("interest_line\t"));
    ASSERT_EQ(interest.size(), 1);
    EXPECT_TRUE(interest[0].startsWith(QStringLiteral(
        "interest_line\tNet payable includes Rs 718 of interest on short deduction and short "
        "payment, estimated to ")))
        << interest[0].toStdString();
    // The eight tiles in their order, as the window shows them.
    QStringList tiles;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("tile\t"))) tiles << line;
    ASSERT_EQ(tiles.size(), 8);
    EXPECT_EQ(tiles[0], QStringLiteral("tile\tShort deduction (Rs)\t18,300.00"));
    EXPECT_EQ(tiles[5], QStringLiteral("tile\tPAN error rows\t2"));
    // Each button where it is in the window, so that a test can click it.
    for (const char* name : {"btn_browse", "btn_run", "btn_open_report", "btn_open_folder"}) {
        const auto* button = test::find<QAbstractButton>(&root, name);
        ASSERT_NE(button, nullptr) << name;
        const QPoint at = button->mapTo(&root, QPoint(0, 0));
        // The text as shown, without the "&" of its Alt shortcut.
        const QString expected = QStringLiteral("button\t%1\t%2\t%3\t%4\t%5\tenabled")
                                     .arg(QString(button->text()).remove(QLatin1Char('&')))
                                     .arg(at.x())
                                     .arg(at.y())
                                     .arg(button->width())
                                     .arg(button->height());
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString();
    }
}

// Sets an environment variable to a path, in wide characters on Windows, for the object's life.
struct PathVariable {
    const char* name;
    PathVariable(const char* variable, const std::filesystem::path& value) : name(variable) {
#ifdef _WIN32
        _wputenv_s(QString::fromLatin1(variable).toStdWString().c_str(), value.c_str());
#else
        qputenv(variable, path_to_qt(value).toUtf8());
#endif
    }
    ~PathVariable() { qunsetenv(name); }
};

TEST(TestRecord, AFileNamedForDroppingIsDroppedOnlyWhileRecording) {
    test::test_app();
    test::TempDir settings, folder;
    const auto statement = folder.path / u8"Q2 \u20b9 \u092c\u093f\u0915\u094d\u0930\u0940.txt";
    std::filesystem::copy_file(test::source_dir() / "examples" / "Q1_2026-27_Form140.txt",
                               statement);
    PathVariable drop("CORVANTIS_TEST_DROP", statement);
    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording);
        std::optional<RecordFile> record;
        if (recording) record.emplace();
        test::DesktopLog log;
        CorvantisApp app(test::hooks_for(log, settings.path));
        QWidget& root = app;
        root.show();
        replay_test_drop(&root);
        EXPECT_EQ(app.src(), recording ? path_to_qt(statement) : QString());
        EXPECT_EQ(test::find<QAbstractButton>(&root, "btn_run")->isEnabled(), recording);
    }
}

TEST(TestRecord, TheRoomOfEachTextIsRecordedAgainstWhatItNeeds) {
    test::test_app();
    RecordFile record;
    test::DesktopLog log;
    test::TempDir settings;
    CorvantisApp app(test::hooks_for(log, settings.path));
    QWidget& root = app;
    root.show();
    QApplication::processEvents();
    record_window(root);
    QStringList rooms;
    for (const QString& line : record.lines())
        if (line.startsWith(QStringLiteral("text_room\t")))
            rooms << line.section(QLatin1Char('\t'), 1, 1);
    EXPECT_EQ(rooms, (QStringList{QStringLiteral("path_entry"), QStringLiteral("Browse..."),
                                  QStringLiteral("Choose..."), QStringLiteral("Clear"),
                                  QStringLiteral("Generate Forecast")}));
    for (const QString& line : record.lines()) {
        if (!line.startsWith(QStringLiteral("text_room\t"))) continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        ASSERT_EQ(f.size(), 6) << line.toStdString();
        // Room and need as widths and heights in pixels; here every text fits.
        EXPECT_GE(f[3].toInt(), f[5].toInt()) << line.toStdString();
        if (f[1] != QStringLiteral("path_entry")) {
            EXPECT_GE(f[2].toInt(), f[4].toInt()) << line.toStdString();
        }
    }
}

TEST(TestRecord, ShellRequestsAreRecordedInsteadOfMade) {
    RecordFile record;
    const std::filesystem::path report = record.dir.path / u8"Q1 \u20b9_Corvantis.xlsx";
    const DesktopHooks hooks = recording_hooks();
    hooks.open_path(report);
    hooks.show_in_folder(report);
#ifdef _WIN32
    const QString shown = QStringLiteral("shell\texplorer\t/select,\t") + path_to_qt(report);
#else
    const QString shown = QStringLiteral("shell\topen\t") + path_to_qt(record.dir.path);
#endif
    EXPECT_EQ(record.lines(),
              (QStringList{QStringLiteral("shell\topen\t") + path_to_qt(report), shown}));
}

// The record is a seam of the test programs: the shipped program does not know its variables.
TEST(TestRecord, TheShippedProgramHasNoRecord) {
    const std::string program = test::read_file(CORVANTIS_EXE);
    ASSERT_GT(program.size(), 0u);
    EXPECT_EQ(program.find("CORVANTIS_TEST_RECORD"), std::string::npos);
    EXPECT_EQ(program.find("CORVANTIS_TEST_DROP"), std::string::npos);
}

TEST(TestRecord, NothingIsRecordedWithoutARecordFile) {
    qunsetenv("CORVANTIS_TEST_RECORD");
    EXPECT_FALSE(record_line({QStringLiteral("status"), QStringLiteral("x")}));
    EXPECT_FALSE(record_shell_request(QStringLiteral("open"), {QStringLiteral("x")}));
}

}  // namespace
}  // namespace corvantis

// The forecast panel driven as a user drives it: choosing files, forecasting, failures, tiles.
#include <gtest/gtest.h>

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

#include "gui/corvantis_app.hpp"
#include "gui/result_area.hpp"
#include "gui/result_tiles.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"
#include "gui_test_support.hpp"
#include "support/test_support.hpp"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace corvantis {
namespace {

using test::bh;
using test::cd;
using test::dd;
using test::DesktopLog;
using test::fh;
using test::find;
using test::statement;
using test::TempDir;
using test::write_file;

// The status and title texts are compared word for word with what the window shows, so a change of
// wording there has to be made here too.
const QString START_STATUS = QStringLiteral("Select an eTDS statement text file to begin.");
const QString CHOSEN_STATUS = QStringLiteral("Click Generate Forecast.");
const QString DONE_STATUS = QStringLiteral("Report saved in the same folder as the text file.");
const QString FAILED_STATUS = QStringLiteral("Processing failed.");
// The title ends in a line break, so the error's own message starts on the banner's second line. A
// banner that holds nothing but this title has lost its message.
const QString FAILED_TITLE = QStringLiteral("Could not process this file.\n");

// Tax of 100 on a payment of 1000, with a challan of the same 100.00: deduction and deposit agree,
// so the tests can expect a clean banner and tiles of zero.
std::string clean_statement() {
    return statement({fh("20072026"), bh("1"), cd(1, 1, "100.00"),
                      dd(1, "ZQXPA1003M", "ASHA RAO", "1027", "05052026", "1000", "100")});
}

// A statement whose only row deducted too little.
std::string short_statement() {
    // The challan holds exactly the 10 that was deducted on 100000, so the shortfall lies in the
    // deduction and not in the deposit. That is why the tests expect the first tile red and the
    // second one not.
    return statement({fh("20072026"), bh("1"), cd(1, 1, "10.00"),
                      dd(1, "ZQXPA1003M", "ASHA RAO", "1027", "05052026", "100000", "10")});
}

QString q(const std::filesystem::path& p) {
    return path_to_qt(p);
}

// A window on a statement folder, with the settings file in a folder of its own.
struct Panel {
    // Members are initialised in the order they are declared, and Qt needs its application object
    // before the first widget is built, so this one stays at the top.
    QApplication& qt = test::test_app();
    DesktopLog log;
    TempDir settings;
    TempDir folder;
    // Goes up by one each time a forecast loads its settings, so it tells how many forecasts
    // really got under way.
    int settings_reads = 0;
    // What the window showed while the forecast ran.
    bool run_enabled_while_running = true;
    // These fields start out with the opposite of what a running forecast should show, so a check
    // on them fails if the settings reader was not called at all.
    bool browse_enabled_while_running = true;
    Qt::CursorShape cursor_while_running = Qt::ArrowCursor;
    QString status_while_running;
    // Declared after the log, the folders and the recorded fields because its initialiser calls
    // counting_hooks, which already uses them. Destruction runs in reverse, so the window goes
    // before the folders and the log that its hooks refer to.
    CorvantisApp app;
    QWidget& root = app;

    // counting_hooks runs here before the window and root exist. That works because it merely
    // stores the lambda, which looks up widgets later, when a forecast asks for the settings. The
    // window is shown because the tests check visibility and laid-out sizes.
    explicit Panel(double scale = 1.0) : app(counting_hooks(scale)) { root.show(); }

    // The test hooks, whose settings reader also notes what the window shows meanwhile.
    DesktopHooks counting_hooks(double scale) {
        DesktopHooks hooks = test::hooks_for(log, settings.path, {}, scale);
        // The capture copies the reader that hooks_for supplied before the assignment replaces it.
        // Calling hooks.load_settings from inside the lambda instead would refer to a local
        // variable that is gone once this method returns.
        hooks.load_settings = [this, read = hooks.load_settings] {
            ++settings_reads;
            run_enabled_while_running = button("btn_run")->isEnabled();
            browse_enabled_while_running = button("btn_browse")->isEnabled();
            cursor_while_running = root.cursor().shape();
            status_while_running = app.status();
            return read();
        };
        return hooks;
    }

    // Adding under a name that is in use replaces the text, which is how a test turns a bad
    // statement into a good one without choosing it again.
    std::filesystem::path add(const std::string& name, const std::string& text) {
        write_file(folder.path / name, text);
        return folder.path / name;
    }
    // The answer has to be queued before the click, because the file dialog is answered from this
    // list while the click is being handled. A null QString plays the user cancelling the dialog.
    void choose(const QString& path) {
        log.next_choices.push_back(path);
        button("btn_browse")->click();
    }
    void choose(const std::filesystem::path& path) { choose(q(path)); }
    // "Generate Forecast", then the window's events until the forecast has ended.
    void click_run() {
        // Qt ignores click() on a disabled button. No forecast starts then, and the wait below is
        // still expected to succeed.
        button("btn_run")->click();
        EXPECT_TRUE(test::wait_for_run(app));
    }

    // The lookups go by object name on every call and keep no pointers, because widgets in the
    // results area come and go with what it shows. A null label is therefore a normal answer, for
    // example for "report_name" after another file is chosen.
    QPushButton* button(const char* name) { return find<QPushButton>(&root, name); }
    ResultArea* results() { return find<ResultArea>(&root, "results"); }
    QLabel* label(const char* name) { return find<QLabel>(&root, name); }
    // Reads the dynamic property "kind" that the banner carries; the tests expect "clean", "issue"
    // or "failed". Without a banner the result is an empty string, so a comparison fails instead
    // of crashing.
    QString banner_kind() {
        auto* banner = find<QWidget>(results(), "banner");
        return banner ? banner->property("kind").toString() : QString();
    }
    QString banner_text() {
        return label("banner_text") ? label("banner_text")->text() : QString();
    }
    // Tiles are named tile_0, tile_1 and so on in the order of TILES. A missing tile gives an
    // empty string, so the list has one entry per tile even when no result is shown and can be
    // compared as a whole.
    std::vector<QString> tile_values() {
        std::vector<QString> out;
        for (std::size_t i = 0; i < TILES.size(); ++i) {
            auto* tile = find<QWidget>(results(), QStringLiteral("tile_%1").arg(i).toLatin1());
            out.push_back(tile ? find<QLabel>(tile, "tile_value")->text() : QString());
        }
        return out;
    }
    // Unlike tile_values this has no fallback for a missing tile, so call it only while a result
    // is on screen.
    QColor tile_colour_at(std::size_t i) {
        auto* tile = find<QWidget>(results(), QStringLiteral("tile_%1").arg(i).toLatin1());
        return test::text_colour(find<QLabel>(tile, "tile_value"));
    }
    bool shows_report_buttons() { return find<QWidget>(&root, "btn_open_report") != nullptr; }
    bool shows_placeholder() { return label("placeholder") != nullptr; }
};

TEST(ForecastPanel, StartsWaitingForAFile) {
    Panel p;
    EXPECT_EQ(find<QLineEdit>(&p.root, "path_entry")->text(), QString());
    EXPECT_TRUE(p.button("btn_browse")->isEnabled());
    EXPECT_FALSE(p.button("btn_run")->isEnabled());
    ASSERT_TRUE(p.shows_placeholder());
    EXPECT_EQ(p.label("placeholder")->text(),
              QStringLiteral("Select a file and click Generate Forecast to see the result here."));
    EXPECT_EQ(p.label("status")->text(), START_STATUS);
    EXPECT_FALSE(p.app.report());
    p.click_run();
    p.app.generate();  // even called directly, nothing happens without a file
    // A forecast reads the settings, so a count of 0 shows that neither the click nor the direct
    // call started one.
    EXPECT_EQ(p.settings_reads, 0);
    EXPECT_EQ(p.label("status")->text(), START_STATUS);
    EXPECT_TRUE(p.shows_placeholder());
}

TEST(ForecastPanel, ChoosingAndCancellingFiles) {
    Panel p;
    const auto first = p.add("Q1 stmt.txt", clean_statement());
    // The folder has to exist because the path chosen next runs through it: "x/.././Q1 stmt.txt"
    // leads back to the statement. The window must then report the plain path without the detour.
    std::filesystem::create_directory(p.folder.path / "x");
    p.choose(q(p.folder.path / "x" / ".." / "." / "Q1 stmt.txt"));
    ASSERT_EQ(p.log.dialog_titles.size(), 1u);
    EXPECT_EQ(p.log.dialog_titles[0], QStringLiteral("Select eTDS statement text file"));
    // The first time: the user's Documents folder.
    EXPECT_EQ(p.log.dialog_folders[0],
              QDir::toNativeSeparators(
                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    EXPECT_TRUE(
        p.log.dialog_filters[0].startsWith(QStringLiteral("eTDS text file (*.txt);;All files (*")));
    EXPECT_EQ(p.app.src(), q(first));
    EXPECT_EQ(find<QLineEdit>(&p.root, "path_entry")->text(), q(first));
    EXPECT_EQ(p.app.last_dir(), q(p.folder.path));
    EXPECT_TRUE(p.button("btn_run")->isEnabled());
    EXPECT_TRUE(p.shows_placeholder());
    EXPECT_EQ(p.label("status")->text(), CHOSEN_STATUS);

    // Cancelling keeps everything; the dialog opens in the folder of the file chosen before.
    p.label("status")->setText(QStringLiteral("something else"));
    // The status was set to a marker text first. Had cancelling written the usual status again,
    // the marker would be gone, whereas comparing with the usual text could not tell the
    // difference.
    p.choose(QString());
    EXPECT_EQ(p.log.dialog_folders[1], q(p.folder.path));
    EXPECT_EQ(p.app.src(), q(first));
    EXPECT_EQ(p.app.last_dir(), q(p.folder.path));
    EXPECT_EQ(p.label("status")->text(), QStringLiteral("something else"));
}

TEST(ForecastPanel, ForecastShowsTheResultAndOpensTheReport) {
    Panel p;
    const auto file = p.add("clean.txt", clean_statement());
    p.choose(file);
    p.click_run();
    // The values checked next were noted by the settings hook during the run; by now the window is
    // back in its idle state, which is checked further down.
    ASSERT_EQ(p.settings_reads, 1);
    EXPECT_FALSE(p.run_enabled_while_running);
    EXPECT_FALSE(p.browse_enabled_while_running);
    EXPECT_EQ(p.cursor_while_running, Qt::WaitCursor);
    EXPECT_EQ(p.status_while_running, QStringLiteral("Processing clean.txt ..."));

    // The report's name is made up of the statement's file name without its extension, the TAN,
    // the form and the quarter, and it lies beside the statement.
    const auto report = p.folder.path / "clean_MUMA12345B_140_Q1_Corvantis.xlsx";
    // Stops the test here if there is no report, since the later steps use it. The banner text is
    // printed because it holds the reason for a failed forecast.
    ASSERT_EQ(p.app.report(), report) << p.banner_text().toStdString();
    EXPECT_TRUE(std::filesystem::exists(report));
    EXPECT_EQ(p.label("status")->text(), DONE_STATUS);
    EXPECT_TRUE(p.button("btn_run")->isEnabled());
    EXPECT_TRUE(p.button("btn_browse")->isEnabled());
    EXPECT_EQ(p.root.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(p.shows_placeholder());
    EXPECT_EQ(p.label("deductor")->text(), QStringLiteral("Test Traders Pvt Ltd"));
    EXPECT_EQ(p.label("info_line")->text(),
              QStringLiteral("TAN MUMA12345B   |   Form 140 (26Q)   |   Q1 2026-27   |   "
                             "1 / 1 challans / deductee rows"));
    EXPECT_EQ(p.banner_kind(), QStringLiteral("clean"));
    EXPECT_EQ(p.banner_text(), QStringLiteral("No defaults found in this statement."));
    EXPECT_EQ(p.tile_values(),
              (std::vector<QString>{"0.00", "0.00", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(p.label("report_name")->text(), q(report.filename()));

    find<QPushButton>(&p.root, "btn_open_report")->click();
    find<QPushButton>(&p.root, "btn_open_folder")->click();
    EXPECT_EQ(p.log.opened, (std::vector<std::filesystem::path>{report, p.folder.path}));

    // A second click runs again and writes the same report again.
    std::filesystem::remove(report);
    // The first report was deleted, so a file found under that name afterwards must have been
    // written by this run.
    p.click_run();
    EXPECT_EQ(p.settings_reads, 2);
    EXPECT_EQ(p.app.report(), report);
    EXPECT_TRUE(std::filesystem::exists(report));

    // Choosing another file brings the placeholder back and forgets the report.
    const auto other = p.add("short.txt", short_statement());
    p.choose(other);
    EXPECT_TRUE(p.shows_placeholder());
    EXPECT_FALSE(p.app.report());
    EXPECT_FALSE(p.shows_report_buttons());
    EXPECT_EQ(p.label("report_name"), nullptr);
    // The log still holds the two entries from the buttons above. Clearing it makes the check
    // below speak for these two direct calls alone.
    p.log.opened.clear();
    p.app.open_report();
    p.app.open_folder();
    EXPECT_TRUE(p.log.opened.empty());

    p.click_run();
    EXPECT_EQ(p.banner_kind(), QStringLiteral("issue"));
    EXPECT_EQ(p.banner_text(),
              QStringLiteral("Defaults are likely if this statement is filed as it is. Review the "
                             "Excel report and correct the statement before filing."));
    // The expected figure comes from forecasting the same text without the window, so this checks
    // what the tile displays and not the calculation. The total must be above zero, or a tile that
    // merely stayed at 0.00 would pass.
    const ReportTotals totals = report_totals(test::forecast_text(short_statement()));
    ASSERT_GT(totals.sd, 0);
    EXPECT_EQ(p.tile_values()[0], QString::fromStdString(tile_text(totals.sd, 2)));
    // A tile with an amount is red and a tile at zero keeps the normal navy: here there is a short
    // deduction but no shortfall in the second tile.
    EXPECT_EQ(p.tile_colour_at(0), QColor("#B03A2E"));
    EXPECT_EQ(p.tile_colour_at(1), QColor(NAVY));
}

// A cause of failure that the user can remove before the next click.
struct Cause {
    const char* name;
    std::function<std::filesystem::path(Panel&)> make;  // returns the statement to choose
    // Has to repair things under the path already chosen, because the test clicks again without
    // choosing a file.
    std::function<void(Panel&)> remove;
    std::string message;  // part of the error's own message
};

TEST(ForecastPanel, FailuresShowTheRedBannerAndTheNextClickSucceeds) {
    // A vector, because the read-only folder is appended further down only where the system would
    // really refuse the write.
    std::vector<Cause> causes = {
        {"statement without FH/BH", [](Panel& p) { return p.add("bad.txt", "hello\n"); },
         [](Panel& p) { p.add("bad.txt", clean_statement()); },
         "This does not look like an eTDS statement text file (FH/BH record missing)."},
        {"settings file with a syntax error",
         [](Panel& p) {
             // The JSON breaks off after the colon, so the value and the closing brace are
             // missing. The statement itself is good, which leaves the settings as the sole cause.
             write_file(p.settings.path / "corvantis_config.json", "{ \"late_fee_per_day\": ");
             return p.add("s.txt", clean_statement());
         },
         [](Panel& p) { write_file(p.settings.path / "corvantis_config.json", "{}"); },
         "not valid JSON"},
        {"report that cannot be written",
         [](Panel& p) {
             // A folder already sits under the exact name the report of r.txt would get, so no
             // file can be created there.
             std::filesystem::create_directory(p.folder.path /
                                               "r_MUMA12345B_140_Q1_Corvantis.xlsx");
             return p.add("r.txt", clean_statement());
         },
         [](Panel& p) {
             // This call deletes a folder only if it is empty, so it would throw if the failed
             // forecast had left something inside.
             std::filesystem::remove(p.folder.path / "r_MUMA12345B_140_Q1_Corvantis.xlsx");
         },
         ""},
        {"statement that is gone",
         [](Panel& p) {
             // Returns the path the file had before it was renamed, so the window is given a
             // statement that no longer exists.
             auto file = p.add("gone.txt", clean_statement());
             std::filesystem::rename(file, p.folder.path / "kept.txt");
             return file;
         },
         [](Panel& p) {
             std::filesystem::rename(p.folder.path / "kept.txt", p.folder.path / "gone.txt");
         },
         "Cannot read the file"},
    };
#ifndef _WIN32
    if (geteuid() != 0)  // the superuser writes into read-only folders
        causes.push_back(
            {"read-only folder",
             [](Panel& p) {
                 // The statement has to be written before the folder loses its write permission.
                 // Reading stays allowed, so the forecast gets as far as saving the report and
                 // fails there.
                 auto file = p.add("ro.txt", clean_statement());
                 std::filesystem::permissions(p.folder.path, std::filesystem::perms::owner_write,
                                              std::filesystem::perm_options::remove);
                 return file;
             },
             [](Panel& p) {
                 // Deleting a folder's entries needs write permission on it as well, so this also
                 // matters for clearing the temporary folder away.
                 std::filesystem::permissions(p.folder.path, std::filesystem::perms::owner_write,
                                              std::filesystem::perm_options::add);
             },
             ""});
#endif
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.name);
        // Each cause gets a fresh window and fresh folders, so a damaged settings file or a
        // blocked report name cannot affect the next cause.
        Panel p;
        // A result on screen first: the failure replaces it.
        p.choose(p.add("ok.txt", clean_statement()));
        p.click_run();
        ASSERT_TRUE(p.app.report());
        p.choose(cause.make(p));
        p.click_run();
        EXPECT_EQ(p.banner_kind(), QStringLiteral("failed"));
        const QString text = p.banner_text();
        EXPECT_TRUE(text.startsWith(FAILED_TITLE)) << text.toStdString();
        EXPECT_GT(text.size(), FAILED_TITLE.size()) << "the error's message is missing";
        EXPECT_NE(text.indexOf(QString::fromStdString(cause.message)), -1) << text.toStdString();
        EXPECT_EQ(p.label("status")->text(), FAILED_STATUS);
        EXPECT_FALSE(p.app.report());
        EXPECT_FALSE(p.shows_report_buttons());
        // The tiles and the deductor's name belonged to the earlier good result. They must be
        // gone, or old figures would stand beneath a failure banner.
        EXPECT_EQ(find<QWidget>(p.results(), "tiles"), nullptr);
        EXPECT_EQ(p.label("deductor"), nullptr);
        EXPECT_TRUE(p.button("btn_run")->isEnabled());
        EXPECT_TRUE(p.button("btn_browse")->isEnabled());
        EXPECT_EQ(p.root.cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(test::background(find<QWidget>(p.results(), "banner")), QColor("#FBDADA"));
        EXPECT_EQ(test::text_colour(p.label("banner_text")), QColor("#8A1C1C"));

        // Nothing is chosen again here, so success also shows that the failure left the chosen
        // file in place and the window ready for another run.
        cause.remove(p);
        p.click_run();
        EXPECT_EQ(p.label("status")->text(), DONE_STATUS) << p.banner_text().toStdString();
        EXPECT_EQ(p.banner_kind(), QStringLiteral("clean"));
        EXPECT_TRUE(p.app.report());
    }
}

// The table above checks the start of the banner and a part of the message. Here the whole text
// must match, so nothing may stand between or after the two lines.
TEST(ForecastPanel, AStatementWithoutHeadersGivesTheTwoLineBanner) {
    Panel p;
    p.choose(p.add("notes.txt", "just some notes\n"));
    p.click_run();
    EXPECT_EQ(p.banner_text(),
              FAILED_TITLE + QStringLiteral("This does not look like an eTDS statement text file "
                                            "(FH/BH record missing)."));
}

// Hands hand-made totals straight to the results area without running a forecast, so combinations
// that are hard to reach with a statement can be tried.
TEST(ResultView, TileTextsColoursAndBanner) {
    struct Case {
        const char* name;
        ReportTotals totals;
        const char* banner;
        std::vector<QString> texts;
        // One flag per tile, in the same order as texts.
        std::vector<bool> red;
    };
    ReportTotals mixed;
    mixed.sd = 1234.5;
    // 2.5 and the 3.5 below both lie halfway and are shown as 2 and 4: the whole-number tiles
    // round a half to the even neighbour. Rounding halves up would show 3 and 4.
    mixed.lp = 2.5;
    mixed.ld = 3.5;
    mixed.fee = 4600;
    mixed.pan = 3;
    mixed.net = 5840;
    ReportTotals pan_only;
    // The count of PAN errors turns its own tile red but does not move the banner away from
    // "clean".
    pan_only.pan = 3;
    ReportTotals high_only;
    // The reverse of the PAN case: one high-severity warning is enough for the "issue" banner
    // although every amount is zero.
    high_only.high = 1;
    ReportTotals interest_only;  // interest on short deduction and payment alone: no defaults
    interest_only.sd_int = 40;
    interest_only.sp_int = 10;
    // The net tile shows 50 in red while the banner stays "clean", so a red tile does not by
    // itself mean an "issue" banner.
    interest_only.net = 50;
    const Case cases[] = {
        {"mixed",
         mixed,
         "issue",
         {"1,234.50", "0.00", "2", "4", "4,600", "3", "0", "5,840"},
         {true, false, true, true, true, true, false, true}},
        {"PAN errors only",
         pan_only,
         "clean",
         {"0.00", "0.00", "0", "0", "0", "3", "0", "0"},
         {false, false, false, false, false, true, false, false}},
        {"high-severity warning only",
         high_only,
         "issue",
         {"0.00", "0.00", "0", "0", "0", "0", "1", "0"},
         {false, false, false, false, false, false, true, false}},
        {"all zero",
         ReportTotals{},
         "clean",
         {"0.00", "0.00", "0", "0", "0", "0", "0", "0"},
         {false, false, false, false, false, false, false, false}},
        {"interest only",
         interest_only,
         "clean",
         {"0.00", "0.00", "0", "0", "0", "0", "0", "50"},
         {false, false, false, false, false, false, false, true}},
    };
    // Needs an entry for each kind used in the cases above, since at() throws on a missing key.
    const std::map<QString, std::pair<QColor, QColor>> banner_colours = {
        {"issue", {QColor("#FFF1D6"), QColor("#7A4B00")}},
        {"clean", {QColor("#E3F4E6"), QColor("#1E5E2B")}},
    };
    Panel p;
    Result result;
    // The name contains markup and an ampersand on purpose. It must appear character for
    // character, where a label that detects rich text would show it in bold without the tags.
    result.identity = {"<b>Rao & Sons</b>", "ABCD12345E", "", "140", "202627", "Q1"};
    result.header = {{"Challans / deductee rows", "3 / 45"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same window serves all the cases, so each call must fully replace the previous
        // result; a red tile left over from the case before would be caught below.
        p.results()->show_result(result, c.totals, {});
        EXPECT_EQ(p.banner_kind(), QString::fromLatin1(c.banner));
        const auto [back, fore] = banner_colours.at(QString::fromLatin1(c.banner));
        EXPECT_EQ(test::background(find<QWidget>(p.results(), "banner")), back);
        EXPECT_EQ(test::text_colour(p.label("banner_text")), fore);
        EXPECT_EQ(p.tile_values(), c.texts);
        // Qt lays widgets out when pending events are handled. Without this the heights measured
        // next could still belong to the previous banner.
        QApplication::processEvents();
        auto* banner_label = p.label("banner_text");
        // The banner is as tall as its text when wrapped at the label's present width, plus a
        // scaled padding of 8 above and below.
        EXPECT_EQ(find<QWidget>(p.results(), "banner")->height(),
                  banner_label->heightForWidth(banner_label->width()) + 2 * p.app.px(8));
        for (std::size_t i = 0; i < TILES.size(); ++i)
            EXPECT_EQ(p.tile_colour_at(i), c.red[i] ? QColor("#B03A2E") : QColor(NAVY)) << i;
    }
    EXPECT_EQ(p.label("deductor")->text(), QStringLiteral("<b>Rao & Sons</b>"));
    EXPECT_EQ(p.label("deductor")->textFormat(), Qt::PlainText);
    EXPECT_EQ(p.label("info_line")->text(),
              QStringLiteral("TAN ABCD12345E   |   Form 140 (26Q)   |   Q1 2026-27   |   "
                             "3 / 45 challans / deductee rows"));
    // Captions in table order, four to a row.
    auto* tiles = find<QWidget>(p.results(), "tiles");
    for (std::size_t i = 0; i < TILES.size(); ++i) {
        auto* tile = find<QWidget>(tiles, QStringLiteral("tile_%1").arg(i).toLatin1());
        EXPECT_EQ(find<QLabel>(tile, "tile_caption")->text(),
                  QString::fromLatin1(TILES[i].caption));
        // The cast is unchecked, so it relies on the tiles being laid out in a grid.
        auto* grid = static_cast<QGridLayout*>(tiles->layout());
        int row = 0, column = 0, rs = 0, cs = 0;
        grid->getItemPosition(grid->indexOf(tile), &row, &column, &rs, &cs);
        // Tile 5, for example, belongs in row 5 / 4 = 1 and column 5 % 4 = 1, counted from zero.
        EXPECT_EQ(row, static_cast<int>(i / 4));
        EXPECT_EQ(column, static_cast<int>(i % 4));
    }
}

TEST(ResultView, LongErrorsWrapWithinTheBannerAtAnyWidth) {
    // Every expected size goes through px(), so the same rules are checked with and without
    // enlargement.
    for (double scale : {1.0, 1.25}) {
        SCOPED_TRACE(scale);
        Panel p(scale);
        QString message;
        // Spaces between the 40 words give the label places to break the line.
        for (int i = 0; i < 40; ++i) message += QStringLiteral("word%1 ").arg(i);
        p.results()->show_failure(message);
        // One window is narrowed step by step, so the banner has to wrap its text anew and adjust
        // its height after it was already laid out.
        for (int width : {p.app.px(1400), p.app.px(940), p.app.px(820)}) {
            p.root.resize(width, p.app.px(730));
            QApplication::processEvents();
            auto* label = p.label("banner_text");
            auto* banner = find<QWidget>(p.results(), "banner");
            EXPECT_LE(label->width(), p.app.px(820));
            // The whole text block lies inside the banner and the banner inside the results area.
            EXPECT_LE(label->geometry().right(), banner->width() - p.app.px(12));
            EXPECT_LE(banner->geometry().right(), p.results()->width());
            // Exactly as tall as the wrapped lines with the banner's padding.
            EXPECT_EQ(label->height(), label->heightForWidth(label->width()));
            EXPECT_EQ(banner->height(), label->height() + 2 * p.app.px(8));
            if (width == p.app.px(1400)) {
                // With this much room the label must reach its greatest width exactly. The upper
                // limit checked above would also accept a label that is needlessly narrow.
                EXPECT_EQ(label->width(), p.app.px(820));
            }
        }
    }
}

}  // namespace
}  // namespace corvantis

namespace corvantis {
namespace {

// The PAN status list is in sight on the file card: "PAN status list: none" with "Choose..."
// and "Clear"; once chosen the line names it, every forecast uses it until "Clear" (or the File
// menu's "Use no PAN status list"), and a list that cannot be read fails the forecast with the
// red banner naming it.
TEST(ForecastPanel, PanStatusListOnTheCardUntilCleared) {
    Panel p;
    // These two pointers can be kept for the whole test because the line and the button sit on the
    // file card, outside the results area that changes with each forecast.
    auto* line = find<QLabel>(&p.root, "pan_status_line");
    auto* clear = p.button("btn_clear_pan_status");
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), QStringLiteral("PAN status list: none"));
    EXPECT_FALSE(clear->isEnabled());

    p.choose(p.add("s.txt", short_statement()));
    p.click_run();
    const std::vector<QString> without = p.tile_values();

    // The list names the PAN of the statement's only row, so its status must change the forecast
    // and with it the tiles.
    const auto list = p.add("PAN status.csv", "PAN,Status\nZQXPA1003M,Inoperative\n");
    p.log.next_choices.push_back(q(list));
    p.button("btn_choose_pan_status")->click();
    EXPECT_EQ(p.log.dialog_titles.back(), QStringLiteral("Select the PAN status list"));
    EXPECT_EQ(line->text(), QStringLiteral("PAN status list: PAN status.csv"));
    EXPECT_EQ(line->toolTip(), q(list));
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_EQ(p.app.pan_status(), list);
    p.click_run();
    EXPECT_EQ(p.label("status")->text(), DONE_STATUS) << p.banner_text().toStdString();
    EXPECT_NE(p.tile_values(), without);

    // The file is overwritten while it stays chosen, now without the PAN and Status columns. That
    // the next forecast fails shows the list is read again for each run and not kept from when it
    // was chosen.
    write_file(list, "Name,Number\nA,1\n");
    p.click_run();
    EXPECT_EQ(p.banner_kind(), QStringLiteral("failed"));
    EXPECT_NE(p.banner_text().indexOf(QStringLiteral("PAN status.csv")), -1)
        << p.banner_text().toStdString();

    clear->click();
    EXPECT_EQ(line->text(), QStringLiteral("PAN status list: none"));
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_TRUE(p.app.pan_status().empty());
    p.click_run();
    EXPECT_EQ(p.label("status")->text(), DONE_STATUS);
    // The unreadable list still lies in the folder, so getting the first figures back shows that
    // clearing stopped its use altogether.
    EXPECT_EQ(p.tile_values(), without);

    // The same from the File menu.
    p.log.next_choices.push_back(q(list));
    find<QAction>(&p.root, "action_choose_pan_status")->trigger();
    // The file still has the wrong columns, yet choosing it is accepted: its contents matter only
    // once a forecast reads them.
    EXPECT_EQ(p.app.pan_status(), list);
    find<QAction>(&p.root, "action_clear_pan_status")->trigger();
    EXPECT_TRUE(p.app.pan_status().empty());
}

}  // namespace
}  // namespace corvantis

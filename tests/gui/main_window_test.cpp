// The main window as a user meets it: its menus and keys, what it remembers from one session to
// the next, the interest line under the tiles, one progress figure, the table of several
// statements, the focus order, and Help.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "gui/corvantis_app.hpp"
#include "gui/elided_label.hpp"
#include "gui/help_dialogs.hpp"
#include "gui/result_area.hpp"
#include "gui/screen_fit.hpp"
#include "gui/settings_dialog.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_memory.hpp"
#include "gui_test_support.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::bh;
using test::cd;
using test::dd;
using test::fh;
using test::find;

std::string statement_of(int rows, const std::string& deductor = "Test Traders Pvt Ltd",
                         const std::string& form = "140", const std::string& quarter = "Q1") {
    std::vector<test::Line> lines{fh("20072026"), bh("1", form, quarter).set(18, deductor),
                                  cd(1, rows, "1.00")};
    for (int i = 1; i <= rows; ++i)
        lines.push_back(dd(i, "ZQXPA1003M", "ASHA RAO", "1027", "05052026", "100000", "10"));
    return test::statement(lines);
}

// A window whose settings file and memory file are in `settings`; the forecast can be held at a
// stage until the window's thread has acted.
struct Window {
    QApplication& qt = test::test_app();
    test::DesktopLog log;
    test::TempDir settings;
    test::TempDir folder;
    test::RunHold hold;
    std::unique_ptr<CorvantisApp> app;

    Window() { open(); }
    // A new window on the same settings and memory, as the program started again.
    void open() {
        DesktopHooks hooks = test::hooks_for(log, settings.path);
        hooks.watch_run = hold.watcher();
        app = std::make_unique<CorvantisApp>(hooks);
        test::activate(app.get());
    }
    // Closes the window as the user does, and forgets it.
    void close() {
#ifdef _WIN32
        // Qt's offscreen platform on Windows drops QWidget::close() without an event; this is
        // the event that the windows platform sends when the user closes the window.
        QCloseEvent event;
        QApplication::sendEvent(app.get(), &event);
#else
        app->close();
#endif
        app.reset();
    }
    std::filesystem::path memory_file() const { return settings.path / MEMORY_NAME; }
    QPushButton* button(const char* name) { return find<QPushButton>(app.get(), name); }
    QAction* action(const char* name) { return find<QAction>(app.get(), name); }
    QLabel* label(const char* name) { return find<QLabel>(app.get(), name); }
    std::filesystem::path add(const std::string& name, const std::string& text) {
        test::write_file(folder.path / name, text);
        return folder.path / name;
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        test::press_key(app.get(), key, modifiers);
    }
    // Once the run is held, does `act` on the window's thread and lets the run go on.
    void when_held(std::function<void()> act) { hold.when_held(app.get(), std::move(act)); }
    QDialog* dialog(const char* name) { return find<QDialog>(app.get(), name); }
};


TEST(MainWindow, TheMenuBarHoldsEveryCommand) {
    Window w;
    struct Item {
        const char* menu;
        const char* action;
        const char* text;
        QKeySequence keys;
    };
    const Item items[] = {
        {"menu_file", "action_open", "&Open statements...", QKeySequence::Open},
        {"menu_file", "action_choose_pan_status", "&Choose PAN status list...", {}},
        {"menu_file", "action_clear_pan_status", "&Use no PAN status list", {}},
        {"menu_file", "action_exit", "E&xit", {}},
        {"menu_settings", "action_settings", "&Rates and certificates...", {}},
        {"menu_help", "action_user_guide", "&User guide", QKeySequence(Qt::Key_F1)},
        {"menu_help", "action_about", "&About", {}},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.action);
        auto* menu = find<QMenu>(w.app.get(), item.menu);
        ASSERT_NE(menu, nullptr);
        QAction* action = w.action(item.action);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(menu->actions().contains(action));
        EXPECT_EQ(action->text(), QString::fromLatin1(item.text));
        EXPECT_EQ(action->shortcut(), item.keys);
    }
    QStringList titles;
    for (QAction* menu : w.app->menuBar()->actions()) titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Settings", "&Help"}));
    auto* recent = find<QMenu>(w.app.get(), "menu_recent");
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->title(), QStringLiteral("&Recent statements"));
    // Nothing to clear while no list is in use.
    EXPECT_FALSE(w.action("action_clear_pan_status")->isEnabled());
    // The settings item opens its dialog over the file the forecasts read, without blocking.
    w.action("action_settings")->trigger();
    auto* dialog = find<SettingsDialog>(w.app.get(), "settings_dialog");
    ASSERT_NE(dialog, nullptr);
    QString saved_to;
    QObject::connect(dialog, &SettingsDialog::saved, [&saved_to](const QString& f) { saved_to = f; });
    ASSERT_TRUE(dialog->save());
    EXPECT_EQ(saved_to, path_to_qt(w.settings.path / CONFIG_NAME));
    // The menu bar's height comes out of the body: the window keeps its size.
    EXPECT_EQ(w.app->size(), QSize(940, 730));
    EXPECT_GT(w.app->menuBar()->height(), 0);
}

TEST(MainWindow, KeysOpenForecastAndHelp) {
    Window w;
    const auto file = w.add("a.txt", statement_of(2));
    // Ctrl+O: the file dialog.
    w.log.next_choices.push_back(path_to_qt(file));
    w.key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(w.log.dialog_titles.size(), 1u);
    EXPECT_EQ(w.app->chosen(), QStringList{path_to_qt(file)});
    // Enter, keypad Enter and Ctrl+Enter: the forecast.
    int runs = 0;
    QObject::connect(w.app.get(), &CorvantisApp::run_finished, w.app.get(), [&runs] { ++runs; });
    const std::pair<Qt::Key, Qt::KeyboardModifiers> enters[] = {
        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Return, Qt::ControlModifier},
    };
    for (const auto& [key, modifiers] : enters) {
        const int before = runs;
        w.key(key, modifiers);
        EXPECT_TRUE(w.app->running() || runs > before) << key;
        ASSERT_TRUE(test::wait_for_run(*w.app));
        EXPECT_EQ(runs, before + 1) << key;
        EXPECT_TRUE(w.app->report()) << w.app->status().toStdString();
    }
    // Alt shortcuts of the buttons (a button so pressed clicks a moment later): Alt+B browses,
    // Alt+G forecasts.
    w.key(Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(test::wait_until([&w] { return w.log.dialog_titles.size() == 2; }, 5));
    w.key(Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(test::wait_until([&runs] { return runs == 4; }));
    // F1: the user guide, in a window of its own.
    w.key(Qt::Key_F1);
    ASSERT_NE(w.dialog("user_guide"), nullptr);
    EXPECT_TRUE(w.dialog("user_guide")->isVisible());
}

TEST(MainWindow, EscCancelsARunningForecastAndLeavesNoReport) {
    Window w;
    w.app->choose({path_to_qt(w.add("a.txt", statement_of(3)))});
    w.hold.at = Stage::Writing;
    bool running_when_pressed = false;
    w.when_held([&] {
        running_when_pressed = w.app->running();
        w.key(Qt::Key_Escape);
    });
    w.key(Qt::Key_Return);
    ASSERT_TRUE(test::wait_for_run(*w.app));
    EXPECT_TRUE(running_when_pressed);
    EXPECT_EQ(w.app->status(), QStringLiteral("Cancelled."));
    EXPECT_FALSE(w.app->report());
    EXPECT_EQ(test::files_in(w.folder.path), std::vector<std::string>{"a.txt"});
    // Esc with nothing running does nothing.
    w.key(Qt::Key_Escape);
    EXPECT_EQ(w.app->status(), QStringLiteral("Cancelled."));
}

TEST(MainWindow, EveryButtonHasItsOwnAltShortcut) {
    Window w;
    w.app->choose({path_to_qt(w.add("a.txt", statement_of(1)))});
    w.app->generate();
    ASSERT_TRUE(test::wait_for_run(*w.app));
    ASSERT_TRUE(w.app->report());
    // The menus' letters, then each visible button's: one letter each, none twice.
    std::set<QChar> letters{'F', 'S', 'H'};
    const auto buttons = w.app->findChildren<QAbstractButton*>();
    int shown = 0;
    for (QAbstractButton* button : buttons) {
        if (!button->isVisible()) continue;
        ++shown;
        const QString text = button->text();
        const auto at = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(at, 0) << text.toStdString();
        ASSERT_LT(at + 1, text.size());
        const QChar letter = text[at + 1].toUpper();
        EXPECT_TRUE(letters.insert(letter).second) << text.toStdString();
    }
    EXPECT_EQ(shown, 6);  // Browse, Choose, Clear, Generate, Open report, Open folder
    // The texts are the card's, with the "&" added only.
    const std::map<std::string, QString> shown_texts = {
        {"btn_browse", "Browse..."},     {"btn_run", "Generate Forecast"},
        {"btn_open_report", "Open report"}, {"btn_open_folder", "Open folder"},
        {"btn_cancel", "Cancel"},
    };
    for (const auto& [name, text] : shown_texts)
        EXPECT_EQ(QString(find<QAbstractButton>(w.app.get(), name.c_str())->text()).remove('&'),
                  text);
}

TEST(MainWindow, TabFollowsTheCard) {
    Window w;
    w.app->choose({path_to_qt(w.add("a.txt", statement_of(1))),
                   path_to_qt(w.add("b.txt", statement_of(1)))});
    // From the path entry, Tab visits the card's controls in their order; "Clear" is skipped
    // while there is nothing to clear, "Cancel" while nothing runs.
    find<QLineEdit>(w.app.get(), "path_entry")->setFocus();
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        w.key(Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, (QStringList{"btn_browse", "btn_choose_pan_status", "btn_run",
                                    "tax_year_box"}));
    // The tax-year choice says what it is.
    auto* box = find<QCheckBox>(w.app.get(), "tax_year_box");
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(QString(box->text()).remove('&').startsWith(QStringLiteral("Tax year:")));
}

TEST(MainWindow, RecentStatementsFolderAndListSurviveARestart) {
    Window w;
    const auto a = w.add("a.txt", statement_of(1));
    const auto b = w.add("b.txt", statement_of(1));
    const auto list = w.add("pans.csv", "PAN,Status\nZQXPA1003M,Operative\n");
    w.app->choose({path_to_qt(a)});
    w.app->choose({path_to_qt(b)});
    w.log.next_choices.push_back(path_to_qt(list));
    w.app->choose_pan_status();
    w.app->resize(1000, 760);
    w.app->move(40, 30);
    const QRect place = w.app->geometry();
    w.close();

    w.open();
    EXPECT_EQ(w.app->recent(), (QStringList{path_to_qt(b), path_to_qt(a)}));
    EXPECT_EQ(w.app->pan_status(), list);
    EXPECT_EQ(w.label("pan_status_line")->text(), QStringLiteral("PAN status list: pans.csv"));
    ASSERT_TRUE(w.app->remembered_place());
    EXPECT_EQ(*w.app->remembered_place(), place);
    // The file dialog opens in the folder of the statement chosen last.
    w.app->browse();
    ASSERT_FALSE(w.log.dialog_folders.empty());
    EXPECT_EQ(w.log.dialog_folders.back(), path_to_qt(w.folder.path));

    // A statement moved away is greyed with "(not found)"; another is chosen from the menu.
    std::filesystem::remove(a);
    auto* recent = find<QMenu>(w.app.get(), "menu_recent");
    emit recent->aboutToShow();
    const auto entries = recent->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]->isEnabled());
    EXPECT_FALSE(entries[1]->isEnabled());
    EXPECT_TRUE(entries[1]->text().endsWith(QStringLiteral(" (not found)")))
        << entries[1]->text().toStdString();
    entries[0]->trigger();
    EXPECT_EQ(w.app->chosen(), QStringList{path_to_qt(b)});
    EXPECT_EQ(w.app->status(), QStringLiteral("Click Generate Forecast."));
}

// The window opens where it was when that place is whole on a screen and no smaller than its
// minimum there; otherwise it is fitted to the screen as on a first start.
TEST(MainWindow, TheRememberedPlaceIsTakenOnlyWhereItFits) {
    test::test_app();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QRect remembered;
        bool taken;
    };
    // At half the density the window (470 by 365, minimum 410 by 355) fits any test screen.
    const QRect inside(screen.topLeft() + QPoint(50, 60), QSize(500, 400));
    const Case cases[] = {
        {"inside the screen", inside, true},
        {"off the screen", inside.translated(screen.width() * 3, 0), false},
        {"across the screen's edge", inside.translated(screen.width() - 100, 0), false},
        {"smaller than the minimum", QRect(inside.topLeft(), QSize(200, 150)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::DesktopLog log;
        test::TempDir settings;
        CorvantisApp fitted(test::hooks_for(log, settings.path, {}, 0.5));
        fit_to_screen(&fitted);
        CorvantisApp window(test::hooks_for(log, settings.path, {}, 0.5));
        place_on_screen(&window, c.remembered);
        EXPECT_EQ(window.geometry(), c.taken ? c.remembered : fitted.geometry());
    }
}

TEST(MainWindow, TenRecentStatementsAtMost) {
    Window w;
    for (int i = 0; i < 12; ++i)
        w.app->choose({path_to_qt(w.add(QStringLiteral("s%1.txt").arg(i).toStdString(),
                                        statement_of(1)))});
    w.app->choose({path_to_qt(w.folder.path / "s5.txt")});
    w.close();
    w.open();
    ASSERT_EQ(w.app->recent().size(), RECENT_LIMIT);
    EXPECT_EQ(w.app->recent().front(), path_to_qt(w.folder.path / "s5.txt"));
    EXPECT_EQ(w.app->recent()[1], path_to_qt(w.folder.path / "s11.txt"));
    EXPECT_EQ(w.app->recent().count(path_to_qt(w.folder.path / "s5.txt")), 1);
}

TEST(WindowMemory, WhateverTheFileHoldsTheWindowOpens) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList recent;
        QString folder;
        bool place;
    };
    const Case cases[] = {
        {"empty", "", {}, {}, false},
        {"not JSON", "{\"recent_statements\": [\"a\"", {}, {}, false},
        {"binary", QByteArray("\xff\xfe\x00\x01{", 5), {}, {}, false},
        {"a list", "[\"a\", \"b\"]", {}, {}, false},
        {"null", "null", {}, {}, false},
        {"values of the wrong kind",
         R"({"recent_statements": "a.txt", "last_folder": 5, "pan_status_list": [], "window": 7})",
         {}, {}, false},
        {"entries of the wrong kind",
         R"({"recent_statements": [1, null, "", "a.txt", {"x": 1}, "b.txt", "a.txt"]})",
         {"a.txt", "b.txt"}, {}, false},
        {"a place that is no window",
         R"({"window": {"x": 1.5, "y": 0, "width": 900, "height": 700}})", {}, {}, false},
        {"a place without size",
         R"({"window": {"x": 0, "y": 0, "width": 0, "height": 700}})", {}, {}, false},
        {"a place far away",
         R"({"window": {"x": 1e300, "y": 0, "width": 900, "height": 700}})", {}, {}, false},
        {"a good file",
         R"({"recent_statements": ["c.txt"], "last_folder": "C:\\stmts", "unknown": 1,
             "window": {"x": -10, "y": 20, "width": 900, "height": 700}})",
         {"c.txt"}, "C:\\stmts", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowMemory memory = memory_of(c.bytes);
        EXPECT_EQ(memory.recent, c.recent);
        EXPECT_EQ(memory.last_dir, c.folder);
        EXPECT_EQ(memory.place.has_value(), c.place);
        if (c.place) {
            EXPECT_EQ(*memory.place, QRect(-10, 20, 900, 700));
        }
    }
    // Many entries: the first ten.
    QByteArray many = "{\"recent_statements\": [";
    for (int i = 0; i < 30; ++i) many += (i ? ",\"" : "\"") + QByteArray::number(i) + "\"";
    many += "]}";
    const WindowMemory memory = memory_of(many);
    ASSERT_EQ(memory.recent.size(), RECENT_LIMIT);
    EXPECT_EQ(memory.recent.front(), QStringLiteral("0"));
    EXPECT_EQ(memory.recent.back(), QStringLiteral("9"));

    // A file that is missing, a folder, or garbage: a window that remembers nothing.
    test::test_app();
    test::TempDir dir;
    std::filesystem::create_directory(dir.path / MEMORY_NAME);
    for (const std::filesystem::path& file : {dir.path / "missing.json", dir.path / MEMORY_NAME}) {
        EXPECT_TRUE(read_memory(file).recent.isEmpty());
    }
    std::filesystem::remove(dir.path / MEMORY_NAME);
    test::write_file(dir.path / MEMORY_NAME, "\x01\x02 garbage {{{");
    test::DesktopLog log;
    CorvantisApp app(test::hooks_for(log, dir.path));
    EXPECT_TRUE(app.recent().isEmpty());
    EXPECT_FALSE(app.remembered_place());
    EXPECT_EQ(app.last_dir(), QDir::toNativeSeparators(QStandardPaths::writableLocation(
                                  QStandardPaths::DocumentsLocation)));
}

TEST(ResultView, TheInterestLineMakesTheTilesAddUp) {
    Window w;
    Result result;
    result.identity = {"Rao & Sons", "ABCD12345E", "", "140", "202627", "Q1"};
    result.header = {{"Challans / deductee rows", "3 / 45"},
                     {"Interest estimated up to", "31-Oct-2026"}};
    ReportTotals totals;
    totals.sd = 18300;
    totals.sd_int = 704;
    totals.sp_int = 14;
    totals.net = 19020;
    auto* results = find<ResultArea>(w.app.get(), "results");
    results->show_result(result, totals, {});
    ASSERT_NE(w.label("interest_line"), nullptr);
    QApplication::processEvents();  // laid out
    EXPECT_EQ(w.label("interest_line")->text(),
              QStringLiteral("Net payable includes Rs 718 of interest on short deduction and "
                             "short payment, estimated to 31-Oct-2026."));
    // Below the tiles.
    EXPECT_GT(w.label("interest_line")->mapTo(results, QPoint()).y(),
              find<QWidget>(results, "tiles")->mapTo(results, QPoint()).y());
    // No interest: no line.
    totals.sd_int = totals.sp_int = 0;
    results->show_result(result, totals, {});
    EXPECT_EQ(w.label("interest_line"), nullptr);
}

TEST(RunProgress, TheStatusLineAndTheBarShowOneFigure) {
    Window w;
    w.app->choose({path_to_qt(w.add("a.txt", statement_of(3)))});
    w.hold.at = Stage::Writing;
    QString status;
    int bar = -1;
    w.when_held([&] {
        // The ticker shows the held step.
        test::wait_until([&] { return w.app->status().contains(QLatin1Char('%')); }, 5);
        status = w.app->status();
        bar = find<QProgressBar>(w.app.get(), "progress_bar")->value();
    });
    w.app->generate();
    ASSERT_TRUE(test::wait_for_run(*w.app));
    ASSERT_GE(bar, 0);
    EXPECT_TRUE(status.endsWith(QStringLiteral(", %1 %").arg(bar * 100 / 1000)))
        << status.toStdString() << " against a bar at " << bar;
}

TEST(SeveralStatements, TheTableShowsFormTaxYearGroupAndOpensFolders) {
    Window w;
    const std::string long_name(80, 'W');
    const auto q1 = w.add("b_q1.txt", statement_of(1, long_name, "140", "Q1"));
    const auto q2 = w.add("a_q2.txt", statement_of(1, long_name, "140", "Q2"));
    const auto nr = w.add("c_nr.txt", statement_of(1, "Other Ltd", "144", "Q1"));
    w.app->choose({path_to_qt(q2), path_to_qt(q1), path_to_qt(nr)});
    const auto column = [&w](const char* name) {
        QStringList texts;
        for (QLabel* label : w.app->findChildren<QLabel*>(QString::fromLatin1(name)))
            texts << label->text();
        return texts;
    };
    w.app->generate();
    ASSERT_TRUE(test::wait_for_run(*w.app));
    EXPECT_EQ(column("outcome_form"),
              (QStringList{"140 (26Q)", "140 (26Q)", "144 (27Q)"}));
    EXPECT_EQ(column("outcome_tax_year"), (QStringList{"2026-27", "2026-27", "2026-27"}));
    EXPECT_TRUE(column("outcome_group").isEmpty());
    // A long deductor's name ends in "…" and is whole in its tooltip.
    const auto deductors = w.app->findChildren<ElidedLabel*>(QStringLiteral("outcome_deductor"));
    ASSERT_EQ(deductors.size(), 3);
    QApplication::processEvents();
    EXPECT_TRUE(deductors[0]->text().endsWith(QStringLiteral("\u2026")))
        << deductors[0]->text().toStdString();
    EXPECT_LT(deductors[0]->text().size(), 80);
    EXPECT_EQ(deductors[0]->toolTip(), QString::fromStdString(long_name));
    // "Open folder" shows the statement's report in its folder.
    const auto folders = w.app->findChildren<QPushButton*>(QStringLiteral("outcome_open_folder"));
    ASSERT_EQ(folders.size(), 3);
    folders[2]->click();
    ASSERT_EQ(w.log.opened.size(), 1u);
    EXPECT_EQ(w.log.opened[0], w.folder.path);

    // By tax year: each deductor's group shows in a column of its own.
    find<QCheckBox>(w.app.get(), "tax_year_box")->setChecked(true);
    w.app->generate();
    ASSERT_TRUE(test::wait_for_run(*w.app));
    const QStringList groups = column("outcome_group");
    // In the order run: the deductor's Q1, the other deductor (alone, no group), then Q2.
    EXPECT_EQ(groups, (QStringList{"1: Q1, 1 of 2", "", "1: Q2, 2 of 2"}));
    EXPECT_EQ(find<QLabel>(w.app.get(), "outcome_group")->isVisible(), true);
}

TEST(Help, TheGuideAndTheAboutBoxShowWhatTheProgramCarries) {
    Window w;
    const QString guide = user_guide_text();
    for (const char* heading :
         {"# Corvantis user guide", "## Choosing statements", "## What each sheet means",
          "## Settings and certificates", "## PAN status list", "## Tax year", "## Portfolio",
          "## The command line"})
        EXPECT_TRUE(guide.contains(QString::fromLatin1(heading))) << heading;
    // The guide the program shows is docs/user-guide.md as it stands.
    EXPECT_EQ(guide.toStdString(), test::read_file(test::source_dir() / "docs" / "user-guide.md"));
    w.app->show_user_guide();
    auto* shown = find<QTextBrowser>(w.dialog("user_guide"), "user_guide_text");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->toPlainText().contains(QStringLiteral("Choosing statements")));

    // The About box: version, date, and every library's licence, the texts of licences/.
    w.app->show_about();
    QDialog* about = w.dialog("about");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(find<QLabel>(about, "about_version")->text(),
              QStringLiteral("Version 2.0, dated 09-Oct-2026"));
    const QStringList names = licence_names();
    EXPECT_EQ(names.front(), QStringLiteral("README.txt"));
    for (const char* name : {"Qt-LGPL-3.0.txt", "GPL-3.0.txt", "libxlsxwriter.txt", "zlib.txt",
                             "minizip.txt", "expat.txt", "nlohmann-json.txt"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    const QString text = find<QTextBrowser>(about, "about_licences")->toPlainText();
    for (const char* own : {"README.txt", "zlib.txt", "minizip.txt", "expat.txt",
                            "nlohmann-json.txt"}) {
        SCOPED_TRACE(own);
        const std::string file = test::read_file(test::source_dir() / "licences" / own);
        EXPECT_EQ(licence_text(QString::fromLatin1(own)).toStdString(), file);
    }
    for (const char* words : {"GNU LESSER GENERAL PUBLIC LICENSE", "download.qt.io",
                              "Libxlsxwriter is released under a FreeBSD license",
                              "Jean-loup Gailly", "Expat", "nlohmann"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(words))) << words;
}

}  // namespace
}  // namespace corvantis

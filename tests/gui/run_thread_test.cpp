// The forecast runs on a thread of its own: the window stays live, shows the run's progress,
// stops it on Cancel or on closing, and takes several statements at once.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <thread>

#include "gui/corvantis_app.hpp"
#include "gui/run_status.hpp"
#include "gui/widget_helpers.hpp"
#include "gui_test_support.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::bh;
using test::cd;
using test::dd;
using test::fh;
using test::find;

// Builds a statement with one fh, bh and cd line followed by dd lines numbered from 1. The row
// count given to cd is the number of dd lines added, so statement_of(3) hands six lines to
// test::statement.
std::string statement_of(int rows, const std::string& tan_name = "ASHA RAO") {
    std::vector<test::Line> lines{fh("20072026"), bh("1"), cd(1, rows, "1.00")};
    for (int i = 1; i <= rows; ++i)
        lines.push_back(dd(i, "ZQXPA1003M", tan_name, "1027", "05052026", "100000", "10"));
    return test::statement(lines);
}


// A window whose forecast can be held at a stage: the run waits there until the window's own
// thread has acted (clicked Cancel, closed the window) and let it go on.
struct Window {
    QApplication& qt = test::test_app();
    test::DesktopLog log;
    test::TempDir settings;
    test::TempDir folder;
    test::RunHold hold;
    CorvantisApp app;
    QWidget& root = app;

    // `adjust` may change the test hooks before the window takes them.
    explicit Window(const std::function<void(DesktopHooks&)>& adjust = {})
        : app(holding_hooks(adjust)) {
        root.show();
    }
    // "Generate Forecast", then the window's events until the forecast has ended.
    void run() {
        button("btn_run")->click();
        EXPECT_TRUE(test::wait_for_run(app));
    }
    DesktopHooks holding_hooks(const std::function<void(DesktopHooks&)>& adjust) {
        DesktopHooks hooks = test::hooks_for(log, settings.path);
        hooks.watch_run = hold.watcher();
        if (adjust) adjust(hooks);
        return hooks;
    }
    QPushButton* button(const char* name) { return find<QPushButton>(&root, name); }
    QWidget* widget(const char* name) { return find<QWidget>(&root, name); }
    std::filesystem::path add(const std::string& name, const std::string& text) {
        test::write_file(folder.path / name, text);
        return folder.path / name;
    }
    // Once the run is held, does `act` on the window's thread and lets the run go on.
    void when_held(std::function<void()> act) { hold.when_held(&root, std::move(act)); }
    void drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&root, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&root, &drop);
    }
};

TEST(RunThread, TheRunWorksOffTheWindowThreadAndHandsItsResultOver) {
    const QThread* window_thread = test::test_app().thread();
    const QThread* settings_thread = window_thread;
    Window w([&settings_thread](DesktopHooks& hooks) {
        hooks.load_settings = [&settings_thread, read = hooks.load_settings] {
            settings_thread = QThread::currentThread();
            return read();
        };
    });
    ASSERT_EQ(w.root.thread(), window_thread);
    bool bar_shown_while_running = false;
    w.hold.at = Stage::Writing;
    w.when_held([&] { bar_shown_while_running = w.widget("run_progress")->isVisible(); });
    w.log.next_choices.push_back(path_to_qt(w.add("a.txt", statement_of(3))));
    w.button("btn_browse")->click();
    w.run();

    EXPECT_NE(settings_thread, window_thread);
    EXPECT_TRUE(bar_shown_while_running);
    EXPECT_FALSE(w.widget("run_progress")->isVisible());
    ASSERT_TRUE(w.app.report()) << w.app.status().toStdString();
    EXPECT_EQ(w.app.status(), QStringLiteral("Report saved in the same folder as the text file."));
    // Every object of the window, the result view's included, belongs to the window's thread.
    for (const QObject* object : w.root.findChildren<QObject*>())
        EXPECT_EQ(object->thread(), window_thread) << object->objectName().toStdString();
}

TEST(RunThread, CancelAtEachStageLeavesNothingAndKeepsTheWindowAsItWas) {
    for (const Stage stage :
         {Stage::Settings, Stage::Reading, Stage::Checking, Stage::Writing, Stage::Saving}) {
        SCOPED_TRACE(static_cast<int>(stage));
        Window w;
        w.log.next_choices.push_back(path_to_qt(w.add("a.txt", statement_of(3))));
        w.button("btn_browse")->click();
        w.hold.at = stage;
        bool buttons_disabled = false;
        w.when_held([&] {
            buttons_disabled =
                !w.button("btn_run")->isEnabled() && !w.button("btn_browse")->isEnabled();
            w.button("btn_cancel")->click();
        });
        w.run();
        EXPECT_TRUE(buttons_disabled);
        EXPECT_EQ(w.app.status(), QStringLiteral("Cancelled."));
        EXPECT_FALSE(w.app.report());
        EXPECT_NE(find<QLabel>(&w.root, "placeholder"), nullptr);  // the results area unchanged
        EXPECT_TRUE(w.button("btn_run")->isEnabled());
        EXPECT_TRUE(w.button("btn_browse")->isEnabled());
        EXPECT_FALSE(w.widget("run_progress")->isVisible());
        EXPECT_EQ(w.root.cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(test::files_in(w.folder.path), std::vector<std::string>{"a.txt"});
    }
}

TEST(RunThread, ClosingTheWindowCancelsTheRunFirst) {
    Window w;
    w.log.next_choices.push_back(path_to_qt(w.add("a.txt", statement_of(3))));
    w.button("btn_browse")->click();
    w.hold.at = Stage::Writing;
    bool open_while_running = false;
    w.when_held([&] {
#ifdef _WIN32
        // Qt's offscreen platform on Windows drops QWidget::close() without an event; this is
        // the event that the windows platform sends when the user closes the window.
        QCloseEvent close;
        QApplication::sendEvent(&w.root, &close);
#else
        w.root.close();
#endif
        open_while_running = w.root.isVisible();
    });
    w.run();
    EXPECT_TRUE(open_while_running);  // it waits for the run to stop
#ifndef _WIN32
    EXPECT_FALSE(w.root.isVisible());  // then closes (not seen on Windows' offscreen platform)
#endif
    EXPECT_EQ(w.app.status(), QStringLiteral("Cancelled."));
    EXPECT_EQ(test::files_in(w.folder.path), std::vector<std::string>{"a.txt"});
}

TEST(RunThread, TheWindowAnswersWhileALargeStatementRuns) {
    Window w;
    w.log.next_choices.push_back(path_to_qt(w.add("large.txt", statement_of(60000))));
    w.button("btn_browse")->click();
    // A synthetic event every 10 ms: the longest wait between two of them while the run works.
    std::vector<int> bar_values;
    auto last = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longest{};
    int answered = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, &w.root, [&] {
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, now - last);
        last = now;
        ++answered;
        const int value = find<QProgressBar>(&w.root, "progress_bar")->value();
        if (bar_values.empty() || bar_values.back() != value) bar_values.push_back(value);
    });
    beat.start(10);
    w.run();
    beat.stop();
    ASSERT_TRUE(w.app.report()) << w.app.status().toStdString();
    EXPECT_GT(answered, 5);
    // A generous bound for a loaded machine: a window blocked by the run would wait seconds.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 1000);
    EXPECT_GE(bar_values.size(), 3u) << "the progress bar moves";
}

TEST(RunThread, SeveralStatementsGiveOneLineEachAndAPortfolio) {
    Window w;
    w.add("a.txt", statement_of(2));
    w.add("b.txt", "not a statement\n");
    w.add("c.txt", statement_of(1));
    w.add("notes.md", "left out: not a .txt file\n");
    w.drop({QUrl::fromLocalFile(path_to_qt(w.folder.path))});
    ASSERT_EQ(w.app.chosen().size(), 3);
    EXPECT_TRUE(w.button("btn_run")->isEnabled());
    EXPECT_TRUE(w.app.src().startsWith(QStringLiteral("3 statements: a.txt; b.txt; c.txt")));

    w.run();
    const auto lines =
        w.widget("results")->findChildren<QLabel*>(QStringLiteral("outcome_statement"));
    ASSERT_EQ(lines.size(), 3);
    const auto errors = w.widget("results")->findChildren<QLabel*>(QStringLiteral("outcome_error"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0]->text().contains(QStringLiteral("FH/BH record missing")));
    const auto opens =
        w.widget("results")->findChildren<QPushButton*>(QStringLiteral("outcome_open"));
    ASSERT_EQ(opens.size(), 2);
    opens[1]->click();
    ASSERT_EQ(w.log.opened.size(), 1u);
    EXPECT_EQ(w.log.opened[0].parent_path(), w.folder.path);
    EXPECT_TRUE(std::filesystem::exists(w.log.opened[0]));

    auto* portfolio = find<QPushButton>(&w.root, "btn_open_portfolio");
    ASSERT_NE(portfolio, nullptr) << w.app.status().toStdString();
    portfolio->click();
    ASSERT_EQ(w.log.opened.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(w.log.opened[1]));
    EXPECT_EQ(w.log.opened[1].parent_path(), w.folder.path);
    EXPECT_TRUE(w.log.opened[1].filename().string().starts_with("Corvantis_Portfolio_"));
    EXPECT_FALSE(w.app.report());
}

TEST(RunThread, SeveralStatementsByTaxYearOnlyWhenAsked) {
    Window w;
    const auto quarter = [](const std::string& q) {
        return test::statement({fh("20072026"), bh("1", "140", q), cd(1, 1, "10.00"),
                                dd(1, "ZQXPA1003M", "ASHA RAO", "1027", "05052026", "100", "10")});
    };
    const QString q2 = path_to_qt(w.add("a_q2.txt", quarter("Q2")));
    const QString q1 = path_to_qt(w.add("b_q1.txt", quarter("Q1")));
    const auto shown = [&] {
        std::vector<std::string> names;
        for (QLabel* label :
             w.widget("results")->findChildren<QLabel*>(QStringLiteral("outcome_statement")))
            names.push_back(label->text().toStdString());
        return names;
    };
    // One statement: the window as it always was.
    w.app.choose({q2});
    EXPECT_TRUE(find<QCheckBox>(&w.root, "tax_year_box")->isHidden());
    w.app.choose({q2, q1});
    EXPECT_FALSE(find<QCheckBox>(&w.root, "tax_year_box")->isHidden());
    EXPECT_FALSE(find<QCheckBox>(&w.root, "tax_year_box")->isChecked());
    w.run();
    EXPECT_EQ(shown(), (std::vector<std::string>{"a_q2.txt", "b_q1.txt"}));
    // By tax year the deductor's Q1 runs first, and Q2's report draws on it.
    find<QCheckBox>(&w.root, "tax_year_box")->setChecked(true);
    w.run();
    EXPECT_EQ(shown(), (std::vector<std::string>{"b_q1.txt", "a_q2.txt"}));
    const auto names =
        w.widget("results")->findChildren<QLabel*>(QStringLiteral("outcome_statement"));
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(names[1]->toolTip().endsWith(QStringLiteral("a_q2.txt\nGroup 1: Q2, 2 of 2")))
        << names[1]->toolTip().toStdString();
    EXPECT_TRUE(find<QCheckBox>(&w.root, "tax_year_box")->isEnabled());
}

TEST(RunThread, AnEarlierResultIsDimmedWhileARunWorksAndClearedByCancel) {
    for (const char* view : {"single_result", "outcomes_view"}) {
        SCOPED_TRACE(view);
        Window w;
        QStringList chosen{path_to_qt(w.add("a.txt", statement_of(3)))};
        if (view == std::string("outcomes_view"))
            chosen << path_to_qt(w.add("b.txt", statement_of(2)));
        w.app.choose(chosen);
        w.run();
        ASSERT_NE(find<QWidget>(&w.root, view), nullptr) << w.app.status().toStdString();
        // Run again, held while it writes: the figures shown are the last run's, dimmed and
        // their buttons off, while the status line says what runs.
        w.hold.at = Stage::Writing;
        bool dimmed = false, inert = false;
        QString status;
        w.when_held([&] {
            if (QWidget* shown = find<QWidget>(&w.root, view)) {
                dimmed = shown->graphicsEffect() != nullptr;
                const auto buttons = shown->findChildren<QPushButton*>();
                inert = !buttons.isEmpty() &&
                        std::none_of(buttons.begin(), buttons.end(),
                                     [](const QPushButton* b) { return b->isEnabled(); });
            }
            status = w.app.status();
            w.button("btn_cancel")->click();
        });
        w.run();
        EXPECT_TRUE(dimmed);
        EXPECT_TRUE(inert);
        EXPECT_TRUE(status.startsWith(QStringLiteral("Processing "))) << status.toStdString();
        // Cancelled: nothing of the earlier result stays.
        EXPECT_EQ(w.app.status(), QStringLiteral("Cancelled."));
        EXPECT_EQ(find<QWidget>(&w.root, view), nullptr);
        EXPECT_NE(find<QLabel>(&w.root, "placeholder"), nullptr);
        EXPECT_FALSE(w.app.report());
        EXPECT_EQ(find<QPushButton>(&w.root, "btn_open_report"), nullptr);
    }
}

TEST(RunStatus, TextsAndBarForEachStage) {
    struct Case {
        ProgressStep step;
        std::size_t index, count;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{Stage::Settings}, 0, 1, "Processing a.txt ..."},
        {{Stage::Reading, -1}, 0, 1, "Processing a.txt ... reading"},
        {{Stage::Reading, 0.5}, 0, 1, "Processing a.txt ... reading, 13 %"},
        {{Stage::Checking, 0.426}, 0, 1, "Processing a.txt ... checking rows, 35 %"},
        {{Stage::Writing, 0.5, 3, 8}, 0, 1, "Processing a.txt ... writing sheet 3 of 8, 63 %"},
        {{Stage::Saving}, 1, 3, "Processing 2 of 3: a.txt ... saving the report, 64 %"},
    };
    double previous = -1;
    for (const Case& c : cases) {
        // The status line's figure is the bar's: the whole run's share, not the stage's.
        const int percent = static_cast<int>(
            std::lround(run_fraction(c.step, c.index, c.count) * PROGRESS_STEPS) * 100 /
            PROGRESS_STEPS);
        EXPECT_EQ(running_status(QStringLiteral("a.txt"), c.step, c.index, c.count,
                                 c.step.stage == Stage::Reading && c.step.fraction < 0
                                     ? std::nullopt
                                     : std::optional<int>(percent)),
                  QString::fromLatin1(c.text));
        const double bar = run_fraction(c.step, 0, 1);
        EXPECT_GT(bar, previous) << c.text;
        EXPECT_LE(bar, 1.0);
        previous = bar;
    }
    EXPECT_DOUBLE_EQ(run_fraction({Stage::Totals}, 2, 3), 1.0);
}

}  // namespace
}  // namespace corvantis

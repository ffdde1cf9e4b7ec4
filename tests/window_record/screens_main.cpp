// Photographs the window in the states `./dev screenshots` shows: empty, one forecast, four
// statements taken by tax year, the user guide and About (the settings
// dialog's pictures are settings_screens').
// Usage: corvantis_screens OUT_DIR SOURCE_DIR
// Writes OUT_DIR/{name}-{dpi}dpi.png, the density as the screen reports it (Xft.dpi or
// QT_FONT_DPI on Linux, LogPixels under Wine). Reports are written into a temporary folder;
// requests to the shell are not made.
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "gui/application.hpp"
#include "gui/corvantis_app.hpp"
#include "gui/screen_fit.hpp"
#include "gui/widget_helpers.hpp"
#include "window_record/screens.hpp"
#include "window_record/test_record.hpp"

namespace corvantis {

namespace {

// Handles events for `ms` milliseconds, so that what was just shown is laid out and painted.
void settle(int ms = 400) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Generate Forecast, then events until the forecast has ended.
void forecast(CorvantisApp& window) {
    window.generate();
    QElapsedTimer clock;
    clock.start();
    while (window.running() && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

// `from` copied to `to` with the batch header's quarter Q1 made `quarter`: another quarter of
// the same deductor.
void copy_as_quarter(const QString& from, const QString& to, const QString& quarter) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return;
    QByteArray text = in.readAll();
    text.replace("^202627^Q1^", "^202627^" + quarter.toLatin1() + "^");
    QFile out(to);
    if (out.open(QIODevice::WriteOnly)) out.write(text);
}

// The statements of the pictures, in `folder`: the example and the samples of one more deductor.
struct Statements {
    QString example, example_q2, form140, form144;
};

Statements prepare(const QString& source, const QString& folder) {
    const QString example = source + QStringLiteral("/examples/Q1_2026-27_Form140.txt");
    const QString samples = source + QStringLiteral("/tests/statement/samples/");
    Statements s{folder + QStringLiteral("/Q1_2026-27_Form140.txt"),
                 folder + QStringLiteral("/Q2_2026-27_Form140.txt"),
                 folder + QStringLiteral("/140RQ1.txt"), folder + QStringLiteral("/144RQ1.txt")};
    QFile::copy(example, s.example);
    copy_as_quarter(example, s.example_q2, QStringLiteral("Q2"));
    QFile::copy(samples + QStringLiteral("140RQ1.txt"), s.form140);
    QFile::copy(samples + QStringLiteral("144RQ1.txt"), s.form144);
    return s;
}

// The window's own pictures.
std::vector<Screen> window_screens(const Statements& s) {
    return {
        {"empty", [](CorvantisApp& w) -> QWidget* { return &w; }},
        {"forecast",
         [s](CorvantisApp& w) -> QWidget* {
             w.choose({s.example});
             forecast(w);
             return &w;
         }},
        {"tax-year",
         [s](CorvantisApp& w) -> QWidget* {
             w.choose({s.example, s.form140, s.example_q2, s.form144});
             if (auto* box = w.findChild<QCheckBox*>(QStringLiteral("tax_year_box")))
                 box->setChecked(true);
             forecast(w);
             return &w;
         }},
        {"user-guide",
         [](CorvantisApp& w) -> QWidget* {
             w.show_user_guide();
             return w.findChild<QDialog*>(QStringLiteral("user_guide"));
         }},
        {"about",
         [](CorvantisApp& w) -> QWidget* {
             w.show_about();
             return w.findChild<QDialog*>(QStringLiteral("about"));
         }},
    };
}

int take_screens(const QString& out, const QString& source) {
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    const Statements statements = prepare(source, work.path());
    DesktopHooks hooks = recording_hooks();
    hooks.memory_file = qt_to_path(work.filePath(QStringLiteral("memory.json")));
    CorvantisApp window(hooks);
    place_on_screen(&window, std::nullopt);
    window.move(0, 0);
    window.show();
    settle(1500);
    const int dpi = static_cast<int>(std::lround(96 * window.scale()));
    QDir().mkpath(out);
    std::vector<Screen> screens = window_screens(statements);
    int failed = 0;
    for (const Screen& screen : screens) {
        QWidget* shown = screen.show(window);
        settle();
        const QString file = QStringLiteral("%1/%2-%3dpi.png").arg(out, screen.name).arg(dpi);
        if (!shown || !shown->grab().save(file)) {
            std::fprintf(stderr, "corvantis_screens: no picture %s\n", qPrintable(file));
            ++failed;
        } else {
            std::printf("%s\n", qPrintable(QDir::toNativeSeparators(file)));
        }
        if (shown && shown != &window) shown->close();
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace

}  // namespace corvantis

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: corvantis_screens OUT_DIR SOURCE_DIR\n");
        return 2;
    }
    auto app = corvantis::make_application(argc, argv);
    // The arguments as Qt reads them (UTF-16 on Windows).
    const QStringList args = QCoreApplication::arguments();
    return corvantis::take_screens(args.at(1), args.at(2));
}

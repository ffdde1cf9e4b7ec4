// Helpers of the window tests: one application per test program, and window hooks that stand in
// for the file dialog, the settings file and the desktop shell.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/program.hpp"
#include "gui/application.hpp"
#include "gui/corvantis_app.hpp"
#include "gui/desktop_hooks.hpp"
#include "gui/window_memory.hpp"
#include "settings/load_settings.hpp"

namespace corvantis::test {

// The application of this test program, created on first use the way the program creates it.
inline QApplication& test_app() {
    static int argc = 1;
    static char name[] = "corvantis_gui_test";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroying it among the static objects at exit would
    // outlive parts of Qt it still refers to.
    static QApplication* app = make_application(argc, argv).release();
    return *app;
}

// What the window asked of the desktop during a test.
struct DesktopLog {
    std::vector<QString> next_choices;  // answers of the file dialog, in order; "" cancels
    std::vector<QString> dialog_titles;
    std::vector<QString> dialog_folders;
    std::vector<QString> dialog_filters;
    std::vector<std::filesystem::path> opened;
};

// Hooks that answer from `log`, read the settings file in `settings_dir`, keep the window's
// memory beside it and look up resources in `resources` only.
inline DesktopHooks hooks_for(DesktopLog& log, const std::filesystem::path& settings_dir,
                              std::vector<std::filesystem::path> resources = {},
                              std::optional<double> scale = 1.0) {
    DesktopHooks hooks;
    hooks.choose_file = [&log](QWidget*, const QString& title, const QString& folder,
                               const QString& filters) {
        log.dialog_titles.push_back(title);
        log.dialog_folders.push_back(folder);
        log.dialog_filters.push_back(filters);
        if (log.next_choices.empty()) return QString();
        QString next = log.next_choices.front();
        log.next_choices.erase(log.next_choices.begin());
        return next;
    };
    hooks.load_settings = [settings_dir] { return load_settings_from(settings_dir); };
    hooks.open_path = [&log](const std::filesystem::path& p) { log.opened.push_back(p); };
    hooks.show_in_folder = [&log](const std::filesystem::path& p) {
        log.opened.push_back(p.parent_path());
    };
    hooks.resource_folders = std::move(resources);
    hooks.scale = scale;
    hooks.memory_file = settings_dir / MEMORY_NAME;
    hooks.settings_file = settings_dir / CONFIG_NAME;
    return hooks;
}

// Holds a window's forecast at a stage: the run waits there until the window's own thread has
// acted (clicked Cancel, pressed Esc, closed the window) and let it go on.
struct RunHold {
    std::optional<Stage> at;  // no hold while absent
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};

    // The hooks' watch_run: waits at the first step of stage `at` until released (20 s at most).
    std::function<void(const ProgressStep&)> watcher() {
        return [this](const ProgressStep& step) {
            if (!at || step.stage != *at || held.exchange(true)) return;
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!released && std::chrono::steady_clock::now() < give_up)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
    }
    // Once the run is held, does `act` on `window`'s thread and lets the run go on.
    void when_held(QWidget* window, std::function<void()> act) {
        auto* poll = new QTimer(window);
        QObject::connect(poll, &QTimer::timeout, window, [this, poll, act] {
            if (!held) return;
            poll->stop();
            act();
            released = true;
        });
        poll->start(5);
    }
};

// The names of the files in `folder`, sorted.
inline std::vector<std::string> files_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Handles the window's events until `done` holds, for at most `seconds`; returns `done()`.
template <typename Done>
bool wait_until(Done done, int seconds = 120) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// Handles the window's events until `window` has no forecast running.
inline bool wait_for_run(const CorvantisApp& window) {
    return wait_until([&window] { return !window.running(); });
}

// Makes `window` the active window, as a click into it does, so that its keys work.
inline void activate(QWidget* window) {
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    wait_until([window] { return QApplication::activeWindow() == window; }, 5);
}

}  // namespace corvantis::test

// Qt's own entry points for key events as the system delivers them (QtGui exports them for its
// test library, which the Windows build of Qt leaves out): the shortcut map sees the key first.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods,
                                               const QString& text = QString(),
                                               bool autorep = false, ushort count = 1);

namespace corvantis::test {

// A key pressed and released on the focused widget of `window` (or the window itself), as the
// keyboard gives it: a shortcut of the window takes it first.
inline void press_key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    if (!qt_sendShortcutOverrideEvent(target, press.timestamp(), key, modifiers)) {
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
    }
    QApplication::processEvents();
}

// The child of `root` named `name` of type T, or nullptr.
template <typename T>
T* find(QWidget* root, const char* name) {
    return root->findChild<T*>(QString::fromLatin1(name));
}

inline QColor text_colour(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}
inline QColor background(const QWidget* w) {
    return w->palette().color(QPalette::Window);
}

// A left click at `at` as the pointer would give it: press, then release.
inline void left_click(QWidget* widget, QPoint at) {
    const QPointF local(at), global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A logo-sized test picture: coloured bands and a diagonal, partly transparent.
inline QImage test_picture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int band = (x * 7 / width) % 3;
            int r = band == 0 ? 31 : (band == 1 ? 200 : 90);
            int g = (y * 255) / height;
            int b = ((x + y) % 17) * 15;
            int a = (x > width * 3 / 4 && y < height / 3) ? 0 : 255;
            if (std::abs(x * height - y * width) < width) r = g = b = 20;
            image.setPixel(x, y, qRgba(r, g, b, a));
        }
    return image;
}

}  // namespace corvantis::test

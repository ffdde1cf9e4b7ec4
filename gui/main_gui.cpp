/*
 * Starts the application, places and shows the window, then runs the event loop and returns its
 * exit code.
 */
#include "gui/main_gui.hpp"

#include <QTimer>

#include "gui/application.hpp"
#include "gui/corvantis_app.hpp"
#include "gui/screen_fit.hpp"

namespace corvantis {

int main_gui(int argc, char** argv) {
    return main_gui(argc, argv, default_hooks, {});
}

int main_gui(int argc, char** argv, const std::function<DesktopHooks()>& make_hooks,
             const std::function<void(CorvantisApp&)>& opened) {
    declare_dpi_awareness();
    auto app = make_application(argc, argv);
    CorvantisApp window(make_hooks());
    place_on_screen(&window, window.remembered_place());
    window.show();
    // The zero timer fires once exec() is running; both references stay valid because this
    // function has not returned by then.
    if (opened) QTimer::singleShot(0, &window, [&window, &opened] { opened(window); });
    return app->exec();
}

}  // namespace corvantis

/*
 * Builds the application and its main window, shows the window and runs the event loop.
 */
#include "gui/main_gui.hpp"

#include <QTimer>
#include <QWidget>

#include "gui/application.hpp"
#include "gui/corvantis_app.hpp"
#include "gui/screen_fit.hpp"
#include "gui/test_record.hpp"

namespace corvantis {

int main_gui(int argc, char** argv) {
    declare_dpi_awareness();
    auto app = make_application(argc, argv);
    QWidget root;
    CorvantisApp window(&root);
    fit_to_screen(&root);
    root.show();
    // The zero timer fires only once the event loop runs, after show.
    QTimer::singleShot(0, &root, [&root] {
        replay_test_drop(&root);
        record_window(root);
    });
    return app->exec();
}

}  // namespace corvantis

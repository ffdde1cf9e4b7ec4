// The program's window with the test record (test_record.hpp), for tests that drive it from
// outside: what it shows is recorded once it has opened and after each forecast, and requests to
// the shell are recorded instead of made.
#include <QTimer>

#include "gui/corvantis_app.hpp"
#include "gui/main_gui.hpp"
#include "window_record/test_record.hpp"

int main(int argc, char** argv) {
    using namespace corvantis;
    return main_gui(argc, argv, recording_hooks, [](CorvantisApp& window) {
        QObject::connect(&window, &CorvantisApp::run_finished, &window, [&window] {
            // Once the outcome is laid out.
            QTimer::singleShot(0, &window, [&window] { record_window(window); });
        });
        replay_test_drop(&window);
        record_window(window);
    });
}

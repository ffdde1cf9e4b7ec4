#include "gui/main_gui.hpp"

#include <QWidget>

#include "gui/application.hpp"
#include "gui/corvantis_app.hpp"

namespace corvantis {

int main_gui(int argc, char** argv) {
    declare_dpi_awareness();
    auto app = make_application(argc, argv);
    QWidget root;
    CorvantisApp window(&root);
    root.show();
    return app->exec();
}

}  // namespace corvantis

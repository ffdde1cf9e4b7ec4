// The Qt application object of the window, set up for this program.
#pragma once

#include <QApplication>
#include <memory>

namespace corvantis {

// On Windows, declares the process aware of the system's screen density (failures ignored).
void declare_dpi_awareness();

// Creates the application with Qt's own density scaling switched off (the window scales its
// sizes itself with px) and the C library's numeric locale kept at "C", so numbers written
// with printf by the report writer keep their decimal point whatever the user's locale.
// `argc` must outlive the application.
std::unique_ptr<QApplication> make_application(int& argc, char** argv);

}  // namespace corvantis

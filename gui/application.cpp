#include "gui/application.hpp"

#include <clocale>

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvantis {

void declare_dpi_awareness() {
#ifdef _WIN32
    HMODULE shcore = LoadLibraryW(L"shcore.dll");
    if (!shcore) return;
    using SetAwareness = HRESULT(WINAPI*)(int);
    if (auto set = reinterpret_cast<SetAwareness>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness"))))
        set(1);  // aware of the system DPI
#endif
}

std::unique_ptr<QApplication> make_application(int& argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    auto app = std::make_unique<QApplication>(argc, argv);
    // QApplication adopts the user's locale for the whole C library; numbers must stay "C".
    std::setlocale(LC_NUMERIC, "C");
    return app;
}

}  // namespace corvantis

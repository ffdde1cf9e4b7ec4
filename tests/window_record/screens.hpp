// The window's pictures that `./dev screenshots` takes (corvantis_screens): each a state of the
// window or one of its dialogs, photographed as the screen shows it.
#pragma once

#include <functional>

class QWidget;

namespace corvantis {

class CorvantisApp;

struct Screen {
    const char* name;  // the picture is {name}-{dpi}dpi.png
    // Brings the window into the state to photograph and returns what to photograph (the window
    // itself, or a dialog it opened); the caller closes a dialog afterwards.
    std::function<QWidget*(CorvantisApp& window)> show;
};

}  // namespace corvantis

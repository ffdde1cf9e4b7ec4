// The desktop window's entry: opens the window and runs it until it is closed.
#pragma once

#include <functional>

#include "gui/desktop_hooks.hpp"

namespace corvantis {

class CorvantisApp;

// Opens the window with the desktop's own hooks; returns the exit code of its event loop.
int main_gui(int argc, char** argv);
// The same with `hooks` (built once the application exists, by `make_hooks`), and `opened`
// called with the window once it is on the screen.
int main_gui(int argc, char** argv, const std::function<DesktopHooks()>& make_hooks,
             const std::function<void(CorvantisApp&)>& opened);

}  // namespace corvantis

// The desktop window's entry: opens the window and runs it until it is closed.
#pragma once

namespace corvantis {

// Returns the exit code of the window's event loop.
int main_gui(int argc, char** argv);

}  // namespace corvantis

// Entry point: statement paths run in batch mode; without arguments the window opens.
#include <cstdio>
#include <exception>

int main(int, char**) {
    std::puts("corvantis: the command line is not built yet");
    return 0;
}

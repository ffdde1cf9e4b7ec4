// Text for standard output and the error output, written the same way by every front end.
#pragma once

#include <cstdio>
#include <string>

namespace corvantis {

// Whether the process has a standard output to print to; a windowed build has none.
bool has_stdout();

// Whether `stream` goes to a terminal (a console on Windows), not a file, a pipe or nowhere.
bool is_terminal(std::FILE* stream);

// Writes UTF-8 text to `stream` and flushes it. On Windows a console shows it through the
// console's own Unicode interface (so rupee signs and Devanagari names read right); a file or
// pipe gets the UTF-8 bytes.
void print_text(std::FILE* stream, const std::string& text);

}  // namespace corvantis

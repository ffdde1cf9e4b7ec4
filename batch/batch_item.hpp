// One statement of a run as the user gave it.
#pragma once

#include <string>

namespace corvantis {

// Its path as the user gave it (UTF-8), or an argument that already failed (a wildcard that
// matches no file) with its error message.
struct BatchItem {
    std::string path;
    std::string error;
};

}  // namespace corvantis

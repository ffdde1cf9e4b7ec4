// The one error type of the program: a message for the user, caught once per front end.
#pragma once

#include <stdexcept>
#include <string>

namespace corvantis {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace corvantis

// The one error type of the program: a message for the user, caught once per front end.
#pragma once

#include <stdexcept>
#include <string>

namespace corvantis {

// `message` with each NUL byte shown as U+2400 (the symbol for NUL), as bytes that are not UTF-8
// are shown as U+FFFD: a message is read as a C string, and would end at the first NUL.
inline std::string with_visible_nul(std::string message) {
    for (std::size_t at = message.find('\0'); at != std::string::npos;
         at = message.find('\0', at + 3))
        message.replace(at, 1, "\xE2\x90\x80");
    return message;
}

struct Error : std::runtime_error {
    explicit Error(const std::string& message) : std::runtime_error(with_visible_nul(message)) {}
    explicit Error(const char* message) : std::runtime_error(message) {}
};

}  // namespace corvantis

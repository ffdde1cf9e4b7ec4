#include "panlist/status_class.hpp"

#include <algorithm>
#include <array>

namespace corvantis {

namespace {

struct StatusWord {
    std::string_view word;
    PanStatus status;
};

// Looked for in this order, the first found decides: "inoperative" holds "operative", and
// "invalid", "not valid" and "inactive" hold the words of a fine PAN.
constexpr std::array<StatusWord, 13> STATUS_WORDS{{
    {"inoperative", PanStatus::Inoperative},
    {"invalid", PanStatus::Invalid},
    {"not valid", PanStatus::Invalid},
    {"inactive", PanStatus::Invalid},
    {"not found", PanStatus::Invalid},
    {"does not exist", PanStatus::Invalid},
    {"deleted", PanStatus::Invalid},
    {"deactivated", PanStatus::Invalid},
    {"fake", PanStatus::Invalid},
    {"operative", PanStatus::Fine},
    {"valid", PanStatus::Fine},
    {"active", PanStatus::Fine},
    {"existing", PanStatus::Fine},
}};

char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool contains_ascii_nocase(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char t, char w) { return lower_ascii(t) == w; }) != text.end();
}

PanStatus classify_status(std::string_view text) {
    for (const StatusWord& s : STATUS_WORDS)
        if (contains_ascii_nocase(text, s.word)) return s.status;
    return PanStatus::Unknown;
}

}  // namespace corvantis

#include "batch/terminal_progress.hpp"

#include "base/console_output.hpp"
#include "base/progress_text.hpp"

namespace corvantis {

namespace {

// A statement shorter than this shows no line at all.
constexpr auto QUIET_START = std::chrono::seconds(1);
// The line is rewritten at most this often.
constexpr auto REFRESH = std::chrono::milliseconds(200);

// The number of characters of UTF-8 text, for padding over a longer line before it.
std::size_t char_count(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

TerminalProgress::TerminalProgress(std::string label, bool enabled, std::FILE* out)
    : label_(std::move(label)), enabled_(enabled), out_(out) {}

TerminalProgress::~TerminalProgress() {
    finish();
}

void TerminalProgress::report(const ProgressStep& step) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < QUIET_START || now - last_shown_ < REFRESH) return;
    const std::string stage = progress_text(step);
    if (stage.empty()) return;
    std::string line = "corvantis: " + label_ + ": " + stage;
    // Carriage return, the new text, then blanks over whatever the longer old text left.
    const std::size_t old_size = char_count(shown_), new_size = char_count(line);
    std::string text(1, '\r');
    text += line;
    if (old_size > new_size) text.append(old_size - new_size, ' ');
    print_text(out_, text);
    shown_ = std::move(line);
    last_shown_ = now;
}

void TerminalProgress::finish() {
    if (shown_.empty()) return;
    std::string blank(char_count(shown_) + 2, ' ');  // built in place: g++ 12 warns falsely on
    blank.front() = '\r';                            // "\r" + string
    blank.back() = '\r';
    print_text(out_, blank);
    shown_.clear();
}

}  // namespace corvantis

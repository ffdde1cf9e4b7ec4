/*
 * Turns the typed statement paths into batch items: a path without wildcards in its file name
 * passes through as it is, and a pattern is replaced by its sorted matches. Items follow the order
 * of the arguments, and a file matched by two patterns appears twice.
 */
#include "app/wildcards.hpp"

#include <algorithm>
#include <filesystem>

#include "base/utf8_path.hpp"

namespace corvantis {

namespace {

// ASCII letters fold; other characters match only themselves.
char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the UTF-8 character that starts with `lead`.
std::size_t char_size(unsigned char lead) {
    // A stray continuation byte (0x80 to 0xBF) counts as one, so matching still advances through a
    // malformed name.
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
    // Greedy matching with one point to return to after the last "*".
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += std::min(char_size(static_cast<unsigned char>(name[n])), name.size() - n);
        } else if (p < pattern.size() && fold(pattern[p]) == fold(name[n])) {
            ++p, ++n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last "*" takes one more whole character and the pattern behind it
            // is tried again. For "*b.txt" and "abb.txt", `resume` goes from 0 to 1, fails where
            // "." meets the second "b", goes to 2 and then matches to the end.
            p = star + 1;
            resume +=
                std::min(char_size(static_cast<unsigned char>(name[resume])), name.size() - resume);
            n = resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Only stars may be left over: on the name "a", "a*" matches and "a?" does not.
    return p == pattern.size();
}

std::vector<BatchItem> expand_wildcards(const std::vector<std::string>& paths) {
    std::vector<BatchItem> items;
    for (const std::string& arg : paths) {
        const std::filesystem::path path = path_of_utf8(arg);
        const std::string pattern = utf8_of_path(path.filename());
        if (pattern.find_first_of("*?") == std::string::npos) {
            items.push_back({arg, {}});
            continue;
        }
        const std::filesystem::path folder = path.parent_path();
        std::vector<std::string> names;
        // With error codes instead of exceptions, a folder that cannot be opened yields no names
        // and ends as the item for an unmatched pattern.
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
             !ec && it != end; it.increment(ec)) {
            std::error_code file_ec;
            if (it->is_directory(file_ec)) continue;
            const std::string name = utf8_of_path(it->path().filename());
            if (wildcard_match(pattern, name)) names.push_back(name);
        }
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                [](char x, char y) { return fold(x) < fold(y); });
        });
        if (names.empty()) items.push_back({arg, "No file matches this pattern."});
        for (const std::string& name : names)
            items.push_back({utf8_of_path(folder / path_of_utf8(name)), {}});
    }
    return items;
}

}  // namespace corvantis

/*
 * Turns rows into a PAN status list in two phases. Until a header row is found, take() tests each
 * row for one; after that it reads the PAN and the status from the columns found and merges them
 * into a map keyed by PAN. finish() comes once, after the last row, and either gives up the list
 * or throws the Error that says what was lacking. Headers are matched by score, which lets the
 * columns stand in any order.
 */
#include "panlist/list_builder.hpp"

#include <set>

#include "base/error.hpp"
#include "base/latin1.hpp"
#include "panlist/status_class.hpp"

namespace corvantis {

namespace {

// Digits, punctuation and non-ASCII bytes are not letters here, so "PAN1" holds PAN as a word.
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string clean_text(std::string_view text) {
    return std::string(trim_utf8(valid_utf8(text)));
}

int header_match(std::string_view header, std::string_view word) {
    if (header.size() == word.size() && contains_ascii_nocase(header, word)) return 3;
    if (!contains_ascii_nocase(header, word)) return 0;
    // The search goes on past a hit inside a longer word: for "pan", "Company PAN" fails within
    // "Company" but scores 2 at its end, while "Company name" is left with 1.
    for (std::size_t at = 0; at + word.size() <= header.size(); ++at) {
        if (!contains_ascii_nocase(header.substr(at, word.size()), word)) continue;
        const bool starts = at == 0 || !is_letter(header[at - 1]);
        const std::size_t end = at + word.size();
        if (starts && (end == header.size() || !is_letter(header[end]))) return 2;
    }
    return 1;
}

namespace {

// The column whose header matches `word` best, other than `skip`; nullopt when none does.
std::optional<std::uint32_t> best_column(const Cells& cells, std::string_view word,
                                         std::optional<std::uint32_t> skip) {
    std::optional<std::uint32_t> best;
    int best_score = 0;
    for (const ListCell& c : cells) {
        if (skip && c.column == *skip) continue;
        const int score = header_match(c.text, word);
        // Strictly greater, so the first of equally good headers wins.
        if (score > best_score) {
            best = c.column;
            best_score = score;
        }
    }
    return best;
}

}  // namespace

std::vector<std::string> texts_of(const Cells& cells) {
    std::vector<std::string> out;
    for (const ListCell& c : cells) {
        std::string text = clean_text(c.text);
        if (!text.empty()) out.push_back(std::move(text));
    }
    return out;
}

const std::string_view* cell_at(const Cells& cells, std::uint32_t column) {
    for (const ListCell& c : cells)
        if (c.column == column) return &c.text;
    return nullptr;
}

std::optional<ListHeader> header_of(const Cells& cells, std::size_t row) {
    std::vector<std::string> texts;  // never moved: the cells below refer to them
    texts.reserve(cells.size());
    Cells trimmed;
    for (const ListCell& c : cells)
        trimmed.push_back({c.column, texts.emplace_back(clean_text(c.text))});
    // The status column is chosen first and kept out of the PAN search, as a header such as "PAN
    // status" matches both words. A row with that header alone is therefore not a header row.
    const auto status = best_column(trimmed, "status", std::nullopt);
    if (!status) return std::nullopt;
    const auto pan = best_column(trimmed, "pan", status);
    if (!pan) return std::nullopt;
    return ListHeader{row, *pan, *status, texts_of(trimmed)};
}

std::string quoted_headers(const std::vector<std::string>& names) {
    constexpr std::size_t MAX_NAMES = 12, MAX_LENGTH = 40;
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < MAX_NAMES; ++i) {
        if (i > 0) out += ", ";
        std::string name = names[i];
        // The cut counts bytes and can split a character, hence the second valid_utf8.
        if (name.size() > MAX_LENGTH) name = valid_utf8(name.substr(0, MAX_LENGTH)) + "...";
        out += "\"" + name + "\"";
    }
    if (names.size() > MAX_NAMES) out += ", ...";
    return out;
}

bool ListBuilder::take(std::size_t number, const Cells& cells) {
    if (!header) {
        if (number > HEADER_ROWS) return false;
        std::vector<std::string> texts = texts_of(cells);
        if (texts.empty()) return true;
        if (first_row.empty()) first_row = std::move(texts);
        header = header_of(cells, number);
        return true;
    }
    const std::string_view* pan_cell = cell_at(cells, header->pan_column);
    if (!pan_cell) return true;
    std::string pan = upper_utf8(clean_text(*pan_cell));
    if (pan.empty()) return true;
    const std::string_view* status_cell = cell_at(cells, header->status_column);
    PanListing listing;
    if (status_cell) listing.text = clean_text(*status_cell);
    listing.status = classify_status(listing.text);
    if (listing.status == PanStatus::Unknown) unknown_seen.push_back(listing.text);
    // The map gets a copy of `listing`, which is still whole for the merge below when the PAN is
    // already there.
    const auto [it, added] = list.pans.try_emplace(std::move(pan), listing);
    // worse_status gives its first argument on a tie, so an equal status keeps the text listed
    // first. Fine then Invalid is replaced; Invalid then Fine is not.
    if (!added && worse_status(it->second.status, listing.status) != it->second.status)
        it->second = std::move(listing);
    return true;
}

PanStatusList ListBuilder::finish() {
    if (!header && first_row.empty()) throw Error("the PAN status list is empty");
    if (!header)
        throw Error("no header row in the PAN status list: none of its first " +
                    std::to_string(HEADER_ROWS) +
                    " rows has a column whose header holds \"PAN\" and another whose header holds "
                    "\"status\" (headers found: " +
                    quoted_headers(first_row) + ")");
    if (list.pans.empty())
        throw Error("the PAN status list has no PANs below its header row (headers found: " +
                    quoted_headers(header->names) + ")");
    // An unknown text is reported only if some PAN still has it; one replaced by an Invalid
    // listing drops out. erase() succeeds once per text, which removes repeats, while unknown_seen
    // gives the order.
    std::set<std::string> still_unknown;
    for (const auto& [pan, listing] : list.pans)
        if (listing.status == PanStatus::Unknown) still_unknown.insert(listing.text);
    for (std::string& text : unknown_seen)
        if (still_unknown.erase(text) > 0) list.unknown_texts.push_back(std::move(text));
    return std::move(list);
}

}  // namespace corvantis

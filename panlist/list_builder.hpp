// From a list's rows to the PAN status list: the header row, then one PAN and status per row.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panlist/pan_list.hpp"
#include "panlist/table_rows.hpp"

namespace corvantis {

// The header row is looked for among this many first rows.
constexpr std::size_t HEADER_ROWS = 20;

struct ListHeader {
    std::size_t row = 0;
    std::uint32_t pan_column = 0, status_column = 0;
    std::vector<std::string> names;  // the row's headers, in column order
};

// A cell's text as a list means it: valid UTF-8 without white space at either end.
std::string clean_text(std::string_view text);
// The texts of the cells that hold any, cleaned, in column order.
std::vector<std::string> texts_of(const Cells& cells);
// The text of the cell in `column`, or nullptr.
const std::string_view* cell_at(const Cells& cells, std::uint32_t column);

// How well a header names the column of `word` (lower case): 3 when it is the word alone,
// 2 when it holds it as a word, 1 when it holds it at all, 0 when not.
int header_match(std::string_view header, std::string_view word);

// The header row's columns when `cells` has a column whose header contains "PAN" and another
// whose header contains "status" (any case). Of several, a header that is the word alone wins,
// then one that holds "PAN" as a word, so that "Company name" before "PAN" is not taken for it.
std::optional<ListHeader> header_of(const Cells& cells, std::size_t row);

// Takes rows in order and builds the list. Every problem is an Error without the file's name.
struct ListBuilder {
    std::optional<ListHeader> header;
    std::vector<std::string> first_row;  // the first row with text, for a message without header
    PanStatusList list;
    std::vector<std::string> unknown_seen;  // unknown texts in the order first seen

    // Takes one row; false once no later row can matter (no header among the first rows).
    bool take(std::size_t number, const Cells& cells);
    // The list, or the error for an empty list, one without a header row or without PANs.
    PanStatusList finish();
};

// The headers as a message quotes them: "A", "B" (the first 12, each cut at 40 characters).
std::string quoted_headers(const std::vector<std::string>& names);

}  // namespace corvantis

/*
 * Sizes and fills the byte run behind a row's texts, with one length test shared by both steps so
 * that the space reserved matches the layout written.
 */
#include <cstring>
#include <limits>

#include "statement/records.hpp"

namespace corvantis {

namespace {

bool too_long_for_row(std::size_t total) {
    return total > std::numeric_limits<std::uint16_t>::max();
}

}  // namespace

std::size_t row_texts_size(std::size_t total) {
    return total + (too_long_for_row(total) ? DeducteeRow::LONG_TEXTS_HEAD : 0);
}

void lay_row_texts(DeducteeRow& row, const RowTexts& texts, std::span<char> space) {
    std::size_t total = 0;
    for (const std::string_view text : texts) total += text.size();
    row.long_texts = too_long_for_row(total);
    const std::size_t head = row.long_texts ? DeducteeRow::LONG_TEXTS_HEAD : 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // An empty view may hold a null pointer, which memcpy must not get even for zero bytes.
        if (!texts[i].empty())
            std::memcpy(space.data() + head + at, texts[i].data(), texts[i].size());
        // Ends leave out the head: texts of 10 and 4 bytes end at 10 and 14 in either layout.
        at += texts[i].size();
        if (row.long_texts)
            std::memcpy(space.data() + i * sizeof at, &at, sizeof at);
        else
            row.text_ends[i] = static_cast<std::uint16_t>(at);
    }
    row.texts = space.data();
}

}  // namespace corvantis

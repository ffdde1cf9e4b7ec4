// The records of one eTDS statement text file, as the reader hands them to the engine.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.hpp"

namespace corvantis {

// Holds the text of the deductee-row fields that the engine reads, converted to UTF-8.
// Rows refer to it through string_views, so a million rows cost no heap string each.
// Blocks never move once written, so the views stay valid for the pool's life.
class TextPool {
  public:
    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    // Copies `text` to the end of the pool and returns a view of the copy.
    std::string_view add(std::string_view text);
    // Reserves `size` bytes at the end of the pool and returns them for the caller to fill.
    std::span<char> allocate(std::size_t size);
    // Takes over the texts of `other`, which is left empty; views into them stay valid.
    void absorb(TextPool& other);

  private:
    // Texts go to blocks: the first of 1 MiB, which most statements never outgrow, the later
    // ones of 8 MiB laid on whole huge pages, as a million rows' texts fill. A text longer than
    // a quarter of the first block gets a block of its own.
    static constexpr std::size_t FIRST_BLOCK = std::size_t{1} << 20;
    static constexpr std::size_t LATER_BLOCK = std::size_t{8} << 20;
    // Starts the next block for ordinary texts.
    void next_block();

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t ordinary_blocks_ = 0;
    char* free_ = nullptr;  // where the next ordinary text goes, in the latest ordinary block
    std::size_t left_ = 0;  // bytes left there
};

// A file header or batch header line: every field of the line, as UTF-8 (untrimmed).
struct HeaderRecord {
    std::vector<std::string> fields;
};

// The texts of a DD line that the engine reads, in the order they are stored.
enum class RowText : std::uint8_t { Pan, Name, Sec, PayRaw, DedRaw, RateFlag, Remark, Cert, Count };

// One DD line. A million of these are held at once, so the row is kept small: its texts
// (trimmed UTF-8) lie end to end in one run of the statement's TextPool, found through `texts`
// and the end offset of each.
struct DeducteeRow {
    double cd = 0;         // `no` of the challan record the row belongs to
    double no = 0;         // field 3, deductee serial (whole number)
    double amount = 0;     // field 19
    double tds = 0;        // field 23
    double deposited = 0;  // field 24
    double rate = 0;       // field 27
    OptDate pay_date;      // field 18
    OptDate ded_date;      // field 26
    const char* texts = nullptr;
    std::array<std::uint16_t, static_cast<std::size_t>(RowText::Count)> text_ends{};
    std::uint32_t file_line = 0;  // physical line of the file, counted from 1
    bool alt_details = false;     // any of fields 36 to 40 is not empty
    // Texts of more than 65,535 bytes in all, as only a damaged file has: `texts` then begins
    // with the end offset of each text as a std::size_t, and `text_ends` is not used.
    bool long_texts = false;

    std::string_view text(RowText which) const {
        const auto i = static_cast<std::size_t>(which);
        if (long_texts) [[unlikely]]
            return long_text(i);
        const std::uint16_t begin = i == 0 ? 0 : text_ends[i - 1];
        return {texts + begin, static_cast<std::size_t>(text_ends[i] - begin)};
    }
    static constexpr std::size_t LONG_TEXTS_HEAD =
        sizeof(std::size_t) * static_cast<std::size_t>(RowText::Count);
    std::string_view long_text(std::size_t i) const {
        std::size_t begin = 0, end = 0;
        if (i > 0) std::memcpy(&begin, texts + (i - 1) * sizeof begin, sizeof begin);
        std::memcpy(&end, texts + i * sizeof end, sizeof end);
        return {texts + LONG_TEXTS_HEAD + begin, end - begin};
    }
    std::string_view pan() const { return text(RowText::Pan); }             // field 7, upper text
    std::string_view name() const { return text(RowText::Name); }           // field 8
    std::string_view sec() const { return text(RowText::Sec); }             // field 14
    std::string_view pay_raw() const { return text(RowText::PayRaw); }      // field 18 as written
    std::string_view ded_raw() const { return text(RowText::DedRaw); }      // field 26 as written
    std::string_view rate_flag() const { return text(RowText::RateFlag); }  // field 29, upper text
    std::string_view remark() const { return text(RowText::Remark); }       // field 31, upper text
    std::string_view cert() const { return text(RowText::Cert); }           // field 32, upper text
};

// A deductee row's texts, in RowText order.
using RowTexts = std::array<std::string_view, static_cast<std::size_t>(RowText::Count)>;

// The bytes that texts of `total` bytes in all take once laid out for a row.
std::size_t row_texts_size(std::size_t total);
// Lays `texts` end to end in `space`, which holds row_texts_size of their total, and points `row`
// at them. Texts too long in all for the row's 16-bit ends go with their ends in front.
void lay_row_texts(DeducteeRow& row, const RowTexts& texts, std::span<char> space);

// One CD line with its deductee rows.
struct ChallanRecord {
    std::string line;                 // field 0
    double no = 0;                    // field 3, whole number
    double count = 0;                 // field 4, whole number
    std::string nil;                  // field 5
    double tax = 0;                   // field 7
    double interest = 0;              // field 8
    double fee = 0;                   // field 9
    double others = 0;                // field 10
    double total = 0;                 // field 11
    std::string mode;                 // field 12, upper text
    std::string bsr;                  // field 14
    std::string serial;               // field 16
    OptDate date;                     // field 18
    std::string date_raw;             // field 18 as written
    double declared_mapped = 0;       // field 20
    std::string minor_head;           // field 22
    std::span<const DeducteeRow> dd;  // its rows, in file order (a slice of `all_dd`)
    std::uint32_t file_line = 0;
};

struct StatementRecords {
    StatementRecords() = default;
    StatementRecords(const StatementRecords&) = delete;  // `dd` spans point into `all_dd`
    StatementRecords& operator=(const StatementRecords&) = delete;
    StatementRecords(StatementRecords&&) = default;
    StatementRecords& operator=(StatementRecords&&) = default;

    std::optional<HeaderRecord> fh;
    std::optional<HeaderRecord> bh;
    std::vector<ChallanRecord> challans;
    // Every deductee row in file order, challan by challan; each challan's `dd` is a slice.
    std::vector<DeducteeRow> all_dd;
    std::vector<std::string> problems;
    std::shared_ptr<TextPool> text = std::make_shared<TextPool>();
};

}  // namespace corvantis

// The records of one eTDS statement text file, as the reader hands them to the engine.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvantis {

using Date = std::chrono::year_month_day;
using OptDate = std::optional<Date>;

// Holds the text of the deductee-row fields that the engine reads, converted to UTF-8.
// Rows refer to it through string_views, so a million rows cost no heap string each.
// Blocks never move once written, so the views stay valid for the pool's life.
class TextPool {
public:
    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    std::string_view add(std::string_view text);
    // Reserves `size` bytes at the end of the pool and returns them for the caller to fill.
    std::span<char> allocate(std::size_t size);

private:
    static constexpr std::size_t BLOCK = std::size_t{1} << 20;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = BLOCK;  // bytes used in the last ordinary block
};

// A file header or batch header line: every field of the line, as UTF-8 (untrimmed).
struct HeaderRecord {
    std::vector<std::string> fields;
};

// One DD line. Texts are trimmed UTF-8 held in the statement's TextPool.
struct DeducteeRow {
    double cd = 0;               // `no` of the challan record the row belongs to
    double no = 0;               // field 3, deductee serial (whole number)
    std::string_view pan;        // field 7, upper text
    std::string_view name;       // field 8
    std::string_view sec;        // field 14
    OptDate pay_date;            // field 18
    std::string_view pay_raw;    // field 18 as written
    double amount = 0;           // field 19
    double tds = 0;              // field 23
    double deposited = 0;        // field 24
    OptDate ded_date;            // field 26
    std::string_view ded_raw;    // field 26 as written
    double rate = 0;             // field 27
    std::string_view rate_flag;  // field 29, upper text
    std::string_view remark;     // field 31, upper text
    std::string_view cert;       // field 32, upper text
    bool alt_details = false;    // any of fields 36 to 40 is not empty
    std::uint32_t file_line = 0; // physical line of the file, counted from 1
};

// One CD line with its deductee rows.
struct ChallanRecord {
    std::string line;             // field 0
    double no = 0;                // field 3, whole number
    double count = 0;             // field 4, whole number
    std::string nil;              // field 5
    double tax = 0;               // field 7
    double interest = 0;          // field 8
    double fee = 0;               // field 9
    double others = 0;            // field 10
    double total = 0;             // field 11
    std::string mode;             // field 12, upper text
    std::string bsr;              // field 14
    std::string serial;           // field 16
    OptDate date;                 // field 18
    std::string date_raw;         // field 18 as written
    double declared_mapped = 0;   // field 20
    std::string minor_head;       // field 22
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

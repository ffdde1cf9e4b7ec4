#include "statement/parse_file.hpp"

#include <algorithm>
#include <bit>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/error.hpp"
#include "base/huge_pages.hpp"
#include "base/open_file.hpp"
#include "base/progress.hpp"
#include "base/side_thread.hpp"
#include "base/latin1.hpp"
#include "statement/legacy_layout.hpp"
#include "statement/value_forms.hpp"

namespace corvantis {

namespace {

// Highest field position read from a DD line (the last of the foreign details).
constexpr std::size_t DD_LAST_FIELD = 40;
constexpr std::size_t CD_LAST_FIELD = 22;

// Splits a line at its carets into `out` (`max_fields` of them; those the line lacks are empty)
// and returns how many fields the line has in all. Sixteen bytes are looked at in one step:
// fields are a few characters long, too short for a call to memchr per field to pay.
std::size_t split_fields(std::string_view line, std::string_view* out, std::size_t max_fields) {
    const char* const base = line.data();
    const std::size_t size = line.size();
    std::size_t count = 0, start = 0;
    const auto cut = [&](std::size_t at) {
        if (count < max_fields) out[count] = {base + start, at - start};
        ++count;
        start = at + 1;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i caret = _mm_set1_epi8('^');
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, caret)));
        for (; mask != 0; mask &= mask - 1)
            cut(i + static_cast<std::size_t>(std::countr_zero(mask)));
    }
#endif
    for (; i < size; ++i)
        if (base[i] == '^') cut(i);
    if (count < max_fields) out[count] = {base + start, size - start};
    for (std::size_t k = count + 1; k < max_fields; ++k) out[k] = {};
    return count + 1;
}

bool is_ascii(std::string_view text) {
    unsigned char any = 0;
    for (char c : text) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

bool has_small_letter(std::string_view text) {
    for (char c : text)
        if (c >= 'a' && c <= 'z') return true;
    return false;
}

// A header line of `fields` fields, each as UTF-8.
HeaderRecord header_record(std::string_view text, std::size_t fields) {
    HeaderRecord header;
    header.fields.reserve(fields);
    std::size_t start = 0;
    for (std::size_t i = 0; i < fields; ++i) {
        const std::size_t end = std::min(text.find('^', start), text.size());
        header.fields.push_back(latin1_to_utf8(text.substr(start, end - start)));
        start = end + 1;
    }
    return header;
}

constexpr std::size_t ROW_TEXTS = static_cast<std::size_t>(RowText::Count);

// Puts the row's texts end to end in one run of `pool`. Plain ASCII (the usual case) is copied as
// it is; anything else is converted to UTF-8 first, upper-cased where the engine compares in
// upper case.
void store_texts(DeducteeRow& r, const RowTexts& raw, TextPool& pool, std::string& converted) {
    constexpr std::array<bool, ROW_TEXTS> upper{true, false, false, false, false, true, true, true};
    RowTexts text{};
    std::size_t total = 0;
    bool plain = true;
    for (std::size_t i = 0; i < ROW_TEXTS; ++i) {
        text[i] = trim_latin1(raw[i]);
        total += text[i].size();
        plain = plain && is_ascii(text[i]) && !(upper[i] && has_small_letter(text[i]));
    }
    if (!plain) {
        converted.clear();
        std::array<std::size_t, ROW_TEXTS> ends{};
        for (std::size_t i = 0; i < ROW_TEXTS; ++i) {
            if (upper[i])
                append_latin1_upper_as_utf8(converted, text[i]);
            else
                append_latin1_as_utf8(converted, text[i]);
            ends[i] = converted.size();
        }
        for (std::size_t i = 0; i < ROW_TEXTS; ++i)
            text[i] = std::string_view(converted).substr(i == 0 ? 0 : ends[i - 1],
                                                         ends[i] - (i == 0 ? 0 : ends[i - 1]));
        total = converted.size();
    }
    lay_row_texts(r, text, pool.allocate(row_texts_size(total)));
}

// One line of the file with its physical line number.
struct Line {
    std::string_view text;
    std::uint32_t number = 0;
};

// A DD line read before its place in the file is known: everything but its challan.
struct ReadAhead {
    bool deductee = false;  // a DD line; the rest is read in order
    std::size_t fields = 0;
    DeducteeRow row;
};

// Reads `line` (never blank: feed_lines leaves those out) if it is a DD line, its texts going to
// `pool`. Touches nothing else, so lines can be read ahead on two threads at once.
void read_ahead(const Line& line, TextPool& pool, std::string& converted, ReadAhead& out) {
    out = ReadAhead{};
    std::array<std::string_view, DD_LAST_FIELD + 1> f;
    const std::size_t n = split_fields(line.text, f.data(), f.size());
    if (n < 2 || trim_latin1(f[1]) != "DD") return;
    out.deductee = true;
    out.fields = n;
    DeducteeRow& r = out.row;
    r.no = whole(f[3]);
    r.amount = num(f[19]);
    r.tds = num(f[23]);
    r.deposited = num(f[24]);
    r.rate = num(f[27]);
    r.pay_date = d8(f[18]);
    r.ded_date = d8(f[26]);
    for (std::size_t i = 36; i <= 40; ++i) r.alt_details = r.alt_details || !is_blank_latin1(f[i]);
    r.file_line = line.number;
    store_texts(r, {f[7], f[8], f[14], f[18], f[26], f[29], f[31], f[32]}, pool, converted);
}

class StatementBuilder {
  public:
    explicit StatementBuilder(std::size_t expected_rows) {
        records_.all_dd.reserve(expected_rows);
        prefer_huge_pages(records_.all_dd.data(), expected_rows * sizeof(DeducteeRow));
    }

    // Takes the next lines of the file. DD lines, nearly all of them, are read ahead on two
    // threads, each with a text pool of its own, which take the lines of a batch a few at a time
    // until none are left; then all are put in place in file order. Putting rows in place writes
    // memory fresh from the system, which costs about as much as reading them, so the main
    // thread puts one batch in place while the next is being read, and reads less of it. A
    // small batch (a small statement) is read on this thread alone: starting a thread for it
    // costs more than it saves, and under Wine a good deal more.
    void lines(std::span<const Line> all) {
        constexpr std::size_t BATCH = 8192;
        std::span<const Line> waiting;  // read ahead into waiting_, not yet in place
        for (std::size_t first = 0; first < all.size(); first += BATCH) {
            const std::span<const Line> batch =
                all.subspan(first, std::min(BATCH, all.size() - first));
            ahead_.resize(batch.size());
            std::atomic<std::size_t> next{0};
            side_.run_beside([&] { read_share(batch, next, side_text_, side_converted_); },
                             [&] {
                                 put_in_place(waiting, waiting_);
                                 read_share(batch, next, *records_.text, converted_);
                             },
                             batch.size() >= ROWS_WORTH_A_THREAD);
            ahead_.swap(waiting_);
            waiting = batch;
        }
        put_in_place(waiting, waiting_);
    }

    StatementRecords finish() {
        records_.text->absorb(side_text_);
        // Every challan's rows are one slice of all_dd, in file order.
        std::size_t first = 0;
        for (std::size_t i = 0; i < records_.challans.size(); ++i) {
            const std::size_t count = row_counts_[i];
            records_.challans[i].dd =
                std::span<const DeducteeRow>(records_.all_dd.data() + first, count);
            first += count;
        }
        if (!records_.fh || !records_.bh) throw Error(std::string(NOT_A_STATEMENT));
        refuse_old_layout(*records_.bh, widths_);
        return std::move(records_);
    }

  private:
    RecordWidths widths_;

    static std::string text_of(std::string_view f) { return latin1_to_utf8(trim_latin1(f)); }
    static std::string upper_of(std::string_view f) { return latin1_upper_to_utf8(trim_latin1(f)); }

    void challan(const std::array<std::string_view, DD_LAST_FIELD + 1>& f,
                 std::uint32_t file_line) {
        static_assert(CD_LAST_FIELD <= DD_LAST_FIELD);
        ChallanRecord c;
        c.line = text_of(f[0]);
        c.no = whole(f[3]);
        c.count = whole(f[4]);
        c.nil = text_of(f[5]);
        c.tax = num(f[7]);
        c.interest = num(f[8]);
        c.fee = num(f[9]);
        c.others = num(f[10]);
        c.total = num(f[11]);
        c.mode = upper_of(f[12]);
        c.bsr = text_of(f[14]);
        c.serial = text_of(f[16]);
        c.date = d8(f[18]);
        c.date_raw = text_of(f[18]);
        c.declared_mapped = num(f[20]);
        c.minor_head = text_of(f[22]);
        c.file_line = file_line;
        records_.challans.push_back(std::move(c));
        row_counts_.push_back(0);
    }

    // A line other than DD: unreadable, a header or a challan; other types are ignored. Blank
    // lines never come here (feed_lines leaves them out).
    void other_line(std::string_view text, std::uint32_t file_line) {
        std::array<std::string_view, DD_LAST_FIELD + 1> f;
        const std::size_t n = split_fields(text, f.data(), f.size());
        if (n < 2) {
            records_.problems.push_back("Unreadable line: " + latin1_to_utf8(text.substr(0, 60)));
            return;
        }
        const std::string_view type = trim_latin1(f[1]);
        if (type == "FH" || type == "BH") {
            (type == "FH" ? records_.fh : records_.bh) = header_record(text, n);
        } else if (type == "CD") {
            if (widths_.challan == 0) widths_.challan = n;
            challan(f, file_line);
        }
    }

    // Reads lines of `batch` ahead into ahead_, taking the next few from `next` until none are
    // left; their texts go to `pool`.
    void read_share(std::span<const Line> batch, std::atomic<std::size_t>& next, TextPool& pool,
                    std::string& converted) {
        constexpr std::size_t STEP = 128;
        for (std::size_t at = next.fetch_add(STEP); at < batch.size(); at = next.fetch_add(STEP))
            for (std::size_t i = at; i < std::min(at + STEP, batch.size()); ++i)
                read_ahead(batch[i], pool, converted, ahead_[i]);
    }

    // Puts `lines`, read ahead into `ahead`, in place in file order.
    void put_in_place(std::span<const Line> lines, const std::vector<ReadAhead>& ahead) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (ahead[i].deductee)
                deductee(lines[i], ahead[i]);
            else
                other_line(lines[i].text, lines[i].number);
        }
    }

    // A DD line read ahead, put in place: it belongs to the challan before it.
    void deductee(const Line& line, const ReadAhead& ahead) {
        if (widths_.deductee == 0) widths_.deductee = ahead.fields;
        if (records_.challans.empty()) {
            std::array<std::string_view, 1> f;
            split_fields(line.text, f.data(), f.size());
            records_.problems.push_back("Line " + text_of(f[0]) +
                                        ": deductee row before any challan");
            return;
        }
        records_.all_dd.push_back(ahead.row);
        records_.all_dd.back().cd = records_.challans.back().no;
        ++row_counts_.back();
    }

    StatementRecords records_;
    std::vector<std::size_t> row_counts_;
    std::vector<ReadAhead> ahead_;    // of the batch of lines being read
    std::vector<ReadAhead> waiting_;  // of the batch read before it, until it is put in place
    std::string converted_;           // scratch for texts that need converting
    TextPool side_text_;              // texts of the rows read ahead on the second thread
    std::string side_converted_;
    SideThread side_;  // the second thread, kept from batch to batch
};

// The first CR or LF in [p, end), or `end` when there is none. Sixteen bytes are looked at in
// one step, for both line ends at once: one pass over the text where two searches with memchr
// (one per line end) would each read it, and some C runtimes' memchr reads a byte at a time.
const char* line_break(const char* p, const char* const end) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
        if (mask != 0) return p + std::countr_zero(mask);
    }
#endif
    for (; p < end; ++p)
        if (*p == '\n' || *p == '\r') return p;
    return end;
}

// Appends the lines of a Latin-1 text that hold more than blanks to `lines`, each with its
// number among all lines. Lines end with LF, CR LF or a lone CR.
// Returns the number of bytes consumed: all of them when `at_end`, otherwise up to the start of
// the last, possibly incomplete, line.
std::size_t feed_lines(std::string_view data, bool at_end, std::vector<Line>& lines,
                       std::uint32_t& line_no) {
    const char* const base = data.data();
    const char* const end = base + data.size();
    std::size_t start = 0;
    while (start < data.size()) {
        const char* const brk = line_break(base + start, end);
        if (brk == end) break;
        const auto stop = static_cast<std::size_t>(brk - base);
        std::size_t next = stop + 1;
        if (*brk == '\r') {
            if (next == data.size() && !at_end) break;  // CR at the end: CR LF may be split
            if (next < data.size() && data[next] == '\n') ++next;
        }
        // Blank lines, which the statement ignores, are only counted.
        const std::string_view text = data.substr(start, stop - start);
        ++line_no;
        if (!is_blank_latin1(text)) lines.push_back({text, line_no});
        start = next;
    }
    if (at_end && start < data.size()) {
        ++line_no;
        if (!is_blank_latin1(data.substr(start))) lines.push_back({data.substr(start), line_no});
        start = data.size();
    }
    return start;
}

// About how many lines with text begin in the `size` bytes at `data`, whichever line ends the
// text uses: never fewer than there are, so that room for the rows can be made once; blank lines
// (any number of them) take none. A line cut by the end of `data` may be counted twice.
std::size_t lines_with_text(const char* data, std::size_t size) {
    std::size_t count = 0;
    const char* const end = data + size;
    for (const char* p = data; p < end;) {
        // White space as the blank lines left out are made of, line ends included.
        if (is_latin1_space(static_cast<unsigned char>(*p))) {
            ++p;
            continue;
        }
        ++count;  // then on to the line's end
        p = line_break(p, end);
    }
    return count;
}

// Reads `file` from where it stands to its end, `chunk` bytes at a time into `buffer`, and hands
// the complete lines of each chunk to `take` with the number of bytes read so far; the file's
// last line comes with its end. Fails with the system's reason when reading fails.
template <class Take>
void read_lines(std::FILE* file, std::size_t chunk, std::string& buffer, Take&& take) {
    std::uint32_t line_no = 0;
    std::size_t held = 0;     // bytes of an unfinished line kept at the start of the buffer
    std::vector<Line> lines;  // the complete lines in the buffer
    std::size_t consumed = 0;
    for (;;) {
        if (buffer.size() - held < chunk) buffer.resize(held + chunk);
        const std::size_t got = std::fread(buffer.data() + held, 1, chunk, file);
        if (std::ferror(file)) throw Error("Cannot read the file: " + system_message(errno));
        consumed += got;
        const bool at_end = got == 0;
        const std::size_t filled = held + got;
        lines.clear();
        const std::size_t used =
            feed_lines(std::string_view(buffer.data(), filled), at_end, lines, line_no);
        take(std::span<const Line>(lines), consumed);
        held = filled - used;
        if (held > 0 && used > 0) std::memmove(buffer.data(), buffer.data() + used, held);
        if (at_end) break;
    }
}

}  // namespace

StatementRecords parse_text(std::string_view content) {
    StatementBuilder builder(lines_with_text(content.data(), content.size()));
    std::uint32_t line_no = 0;
    std::vector<Line> lines;
    feed_lines(content, true, lines, line_no);
    builder.lines(lines);
    return builder.finish();
}

StatementRecords parse_file(const std::filesystem::path& path, Progress& progress) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw Error("This is a folder, not a statement file.");
    // Counting the lines takes about a tenth of the reading, splitting them the rest.
    const std::uintmax_t expected = std::filesystem::file_size(path, ec);
    const auto reached = [&](double share_before, double share, std::size_t bytes) {
        const double fraction =
            ec || expected == 0
                ? -1
                : share_before + share * std::min(1.0, static_cast<double>(bytes) /
                                                           static_cast<double>(expected));
        checkpoint(progress, {Stage::Reading, fraction});
    };
    constexpr double COUNTING = 0.1;
    const OpenFile file(open_for_reading(path));
    if (!file) throw Error("Cannot read the file: " + system_message(errno));

    // Chunks of 8 MiB, or the whole file when it is smaller: a buffer larger than the file is
    // memory set and mapped for nothing, which a batch of small statements pays for each one.
    std::error_code size_error;
    const std::uintmax_t file_size = std::filesystem::file_size(path, size_error);
    const std::size_t chunk = size_error ? std::size_t{8} << 20
                                         : static_cast<std::size_t>(std::min<std::uintmax_t>(
                                               std::uintmax_t{8} << 20, file_size + 1));
    // Room for a chunk after the unfinished line held from the chunk before, so that the buffer
    // is not moved and copied when a line is held.
    std::string buffer;
    buffer.reserve(2 * chunk);
    prefer_huge_pages(buffer.data(), 2 * chunk);
    buffer.resize(chunk);

    // First pass: count the lines with text, so the rows are stored without growing their list.
    std::size_t text_lines = 0, size = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, chunk, file.get());
        if (got == 0) break;
        size += got;
        text_lines += lines_with_text(buffer.data(), got);
        reached(0, COUNTING, size);
    }
    if (std::ferror(file.get())) throw Error("Cannot read the file: " + system_message(errno));
    std::rewind(file.get());

    StatementBuilder builder(text_lines);
    read_lines(file.get(), chunk, buffer, [&](std::span<const Line> lines, std::size_t consumed) {
        reached(COUNTING, 1 - COUNTING, consumed);
        builder.lines(lines);
    });
    return builder.finish();
}

std::optional<HeaderRecord> read_batch_header(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    const OpenFile file(open_for_reading(path));
    if (!file) return std::nullopt;
    // The last batch header counts, as when the whole statement is read.
    std::optional<HeaderRecord> bh;
    std::string buffer;
    try {
        read_lines(file.get(), std::size_t{1} << 20, buffer,
                   [&](std::span<const Line> lines, std::size_t) {
                       for (const Line& line : lines) {
                           std::array<std::string_view, 2> f;
                           const std::size_t n = split_fields(line.text, f.data(), f.size());
                           if (n >= 2 && trim_latin1(f[1]) == "BH")
                               bh = header_record(line.text, n);
                       }
                   });
    } catch (const Error&) {
        return std::nullopt;
    }
    return bh;
}

}  // namespace corvantis

#include "report/saved_check.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <exception>
#include <map>
#include <numeric>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include <zlib.h>

#include "base/error.hpp"
#include "report/save_file.hpp"

namespace corvantis {

namespace {

[[noreturn]] void incomplete(const std::filesystem::path& report, const std::string& why) {
    throw Error("Could not write the report " + c_path(report) + ": " + why);
}

[[noreturn]] void not_complete(const std::filesystem::path& report) {
    incomplete(report, "the saved file is not complete");
}

[[noreturn]] void sheet_incomplete(const std::filesystem::path& report, std::string_view sheet) {
    incomplete(report, "the sheet \"" + std::string(sheet) +
                           "\" was saved incomplete (is the temporary folder full?)");
}

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::string read_at(std::ifstream& in, std::uint64_t at, std::size_t size) {
    std::string bytes(size, '\0');
    in.seekg(static_cast<std::streamoff>(at));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

// One part of the zip, from its central directory. The workbook is written without zip64
// extensions, so every size and offset has 32 bits there.
struct ZipEntry {
    std::uint32_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0;
    std::uint64_t size = 0;
    std::uint64_t header_at = 0;  // of its local header
};

std::map<std::string, ZipEntry> zip_entries(std::ifstream& in, std::uint64_t size,
                                            const std::filesystem::path& report) {
    const std::uint64_t tail_size = std::min<std::uint64_t>(size, 22 + 65535);
    const std::string tail = read_at(in, size - tail_size, tail_size);
    std::size_t eocd = std::string::npos;
    for (std::size_t at = tail_size >= 22 ? tail_size - 22 + 1 : 0; at-- > 0;)
        if (le(tail, at, 4) == 0x06054b50) {
            eocd = at;
            break;
        }
    if (!in || eocd == std::string::npos) not_complete(report);
    const std::uint32_t cd_size = le(tail, eocd + 12, 4);
    const std::uint32_t cd_offset = le(tail, eocd + 16, 4);
    if (std::uint64_t{cd_offset} + cd_size > size) not_complete(report);
    const std::string cd = read_at(in, cd_offset, cd_size);

    std::map<std::string, ZipEntry> entries;
    for (std::size_t at = 0; in && at + 46 <= cd.size() && le(cd, at, 4) == 0x02014b50;) {
        const std::uint32_t name_len = le(cd, at + 28, 2);
        const std::uint32_t extra_len = le(cd, at + 30, 2);
        const std::uint32_t comment_len = le(cd, at + 32, 2);
        if (at + 46 + name_len > cd.size()) break;
        entries[cd.substr(at + 46, name_len)] = {le(cd, at + 10, 2), le(cd, at + 16, 4),
                                                 le(cd, at + 20, 4), le(cd, at + 24, 4),
                                                 le(cd, at + 42, 4)};
        at += 46 + name_len + extra_len + comment_len;
    }
    if (!in) not_complete(report);
    return entries;
}

// Follows a worksheet's XML as it is unpacked: the number of its last row element and its last
// bytes.
struct RowScan {
    static constexpr std::string_view ROW = "<row r=\"";
    static constexpr std::uint64_t NUMBER_LIMIT = 1'000'000'000'000;  // far beyond any row
    static constexpr std::size_t KEEP = 64;  // more than a row element's start with its number
    std::uint64_t last_row = 0;              // one-based, as the XML numbers rows; 0 for none
    std::string tail;                        // the last KEEP bytes
};

// Notes the number of the last row element that starts in `text`, when its number ends there.
// Only the last row matters, so the text is searched from its end.
void note_last_row(RowScan& s, std::string_view text) {
    const std::size_t at = text.rfind(RowScan::ROW);
    if (at == std::string_view::npos) return;
    std::uint64_t number = 0;
    std::size_t i = at + RowScan::ROW.size();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (number < RowScan::NUMBER_LIMIT)
            number = number * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (i < text.size() && text[i] == '"') s.last_row = number;
}

void scan(RowScan& s, const char* bytes, std::size_t n) {
    const std::string_view chunk(bytes, n);
    // A row element cut by the previous piece's end is whole across the seam.
    std::string seam = s.tail;
    seam.append(chunk.substr(0, std::min(n, RowScan::KEEP)));
    note_last_row(s, seam);
    note_last_row(s, chunk);
    s.tail.append(chunk.substr(n > RowScan::KEEP ? n - RowScan::KEEP : 0));
    if (s.tail.size() > RowScan::KEEP) s.tail.erase(0, s.tail.size() - RowScan::KEEP);
}

bool ends_worksheet(std::string_view tail) {
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' '))
        tail.remove_suffix(1);
    constexpr std::string_view END = "</worksheet>";
    return tail.size() >= END.size() && tail.substr(tail.size() - END.size()) == END;
}

// Unpacks the part `entry` of the open zip, checking it against its recorded size and
// checksum, and returns what the scan of its XML found.
RowScan unpack_rows(std::ifstream& in, std::uint64_t file_size, const ZipEntry& entry,
                    std::string_view sheet, const std::filesystem::path& report) {
    const std::string header = read_at(in, entry.header_at, 30);
    if (!in || le(header, 0, 4) != 0x04034b50 || entry.method != Z_DEFLATED) not_complete(report);
    const std::uint64_t data_at = entry.header_at + 30 + le(header, 26, 2) + le(header, 28, 2);
    if (data_at + entry.compressed > file_size) not_complete(report);
    in.seekg(static_cast<std::streamoff>(data_at));

    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) incomplete(report, "out of memory");
    struct End {
        z_stream& z;
        ~End() { inflateEnd(&z); }
    } end{z};

    // Pieces of 64 to 256 KiB, as the part's size asks: a small report's parts are not worth
    // zeroing large buffers for.
    const auto piece = [](std::uint64_t size) {
        return std::string(
            static_cast<std::size_t>(std::clamp<std::uint64_t>(size, 1 << 16, 1 << 18)), '\0');
    };
    std::string input = piece(entry.compressed);
    std::string output = piece(entry.size);
    RowScan rows;
    std::uint64_t left = entry.compressed;
    std::uint64_t unpacked = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (z.avail_in == 0) {
            if (left == 0) sheet_incomplete(report, sheet);  // the data end before the stream does
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, input.size()));
            in.read(input.data(), static_cast<std::streamsize>(n));
            if (!in) not_complete(report);
            left -= n;
            z.next_in = reinterpret_cast<Bytef*>(input.data());
            z.avail_in = static_cast<uInt>(n);
        }
        z.next_out = reinterpret_cast<Bytef*>(output.data());
        z.avail_out = static_cast<uInt>(output.size());
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) sheet_incomplete(report, sheet);
        const std::size_t produced = output.size() - z.avail_out;
        crc =
            crc32(crc, reinterpret_cast<const Bytef*>(output.data()), static_cast<uInt>(produced));
        unpacked += produced;
        scan(rows, output.data(), produced);
    }
    if (unpacked != entry.size || crc != entry.crc) sheet_incomplete(report, sheet);
    return rows;
}

}  // namespace

void check_saved_sheets(const std::filesystem::path& file, const std::vector<SheetEnd>& sheets,
                        const std::filesystem::path& report) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) incomplete(report, "the saved file cannot be read back");
    const auto entries = zip_entries(in, size, report);
    std::vector<const ZipEntry*> parts;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const auto it = entries.find("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml");
        if (it == entries.end()) sheet_incomplete(report, sheets[i].name);
        parts.push_back(&it->second);
    }

    // The parts of a large report are unpacked on two threads, the largest first, each reading
    // the file on its own; what failed is reported for the first sheet in order, as one thread
    // would. A small report is not worth a thread.
    std::vector<std::size_t> order(sheets.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&parts](std::size_t a, std::size_t b) {
        return parts[a]->compressed > parts[b]->compressed;
    });
    std::vector<std::exception_ptr> failures(sheets.size());
    std::atomic<std::size_t> next{0};
    const auto unpack_next = [&] {
        std::ifstream own(file, std::ios::binary);
        for (std::size_t k; (k = next++) < order.size();) {
            const std::size_t i = order[k];
            try {
                if (!own) not_complete(report);
                const RowScan rows = unpack_rows(own, size, *parts[i], sheets[i].name, report);
                if (rows.last_row != std::uint64_t{sheets[i].last_row} + 1 ||
                    !ends_worksheet(rows.tail))
                    sheet_incomplete(report, sheets[i].name);
            } catch (...) {
                failures[i] = std::current_exception();
                own.clear();  // the next part is read afresh
            }
        }
    };
    constexpr std::uint64_t LARGE = 4 << 20;  // bytes packed
    std::uint64_t packed = 0;
    for (const ZipEntry* part : parts) packed += part->compressed;
    std::thread other;
    try {
        if (packed >= LARGE) other = std::thread(unpack_next);
    } catch (const std::system_error&) {  // no second thread to be had: this one does it all
    }
    unpack_next();
    if (other.joinable()) other.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace corvantis

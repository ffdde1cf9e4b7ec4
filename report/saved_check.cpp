#include "report/saved_check.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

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
    std::size_t matched = 0;                                          // characters of ROW just seen
    bool in_number = false;
    std::uint64_t number = 0;
    std::uint64_t last_row = 0;  // one-based, as the XML numbers rows; 0 for none
    std::string tail;
};

void scan(RowScan& s, const char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (s.matched == 0 && !s.in_number) {  // skip to the next element
            const void* open = std::memchr(bytes + i, '<', n - i);
            if (open == nullptr) break;
            i = static_cast<std::size_t>(static_cast<const char*>(open) - bytes);
        }
        const char c = bytes[i];
        if (s.in_number) {
            if (c >= '0' && c <= '9') {
                if (s.number < RowScan::NUMBER_LIMIT)
                    s.number = s.number * 10 + static_cast<std::uint64_t>(c - '0');
                continue;
            }
            s.in_number = false;
            if (c == '"') s.last_row = s.number;
        } else if (c == RowScan::ROW[s.matched]) {
            if (++s.matched == RowScan::ROW.size()) {
                s.matched = 0;
                s.in_number = true;
                s.number = 0;
            }
        } else {
            s.matched = c == RowScan::ROW[0] ? 1 : 0;
        }
    }
    constexpr std::size_t KEEP = 64;
    s.tail.append(bytes + (n > KEEP ? n - KEEP : 0), n > KEEP ? KEEP : n);
    if (s.tail.size() > KEEP) s.tail.erase(0, s.tail.size() - KEEP);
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

    constexpr std::size_t CHUNK = 1 << 18;
    std::string input(CHUNK, '\0');
    std::string output(CHUNK, '\0');
    RowScan rows;
    std::uint64_t left = entry.compressed;
    std::uint64_t unpacked = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (z.avail_in == 0) {
            if (left == 0) sheet_incomplete(report, sheet);  // the data end before the stream does
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, CHUNK));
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
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const auto it = entries.find("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml");
        if (it == entries.end()) sheet_incomplete(report, sheets[i].name);
        const RowScan rows = unpack_rows(in, size, it->second, sheets[i].name, report);
        if (rows.last_row != std::uint64_t{sheets[i].last_row} + 1 || !ends_worksheet(rows.tail))
            sheet_incomplete(report, sheets[i].name);
    }
}

}  // namespace corvantis

/*
 * Gives the fuzz targets a temporary folder, whole-file reading and writing, a way to stop on a
 * broken expectation, and a structural check of a saved workbook. A folder or file that cannot be
 * written ends the process through finding, while workbook_fault returns its verdict as text and
 * leaves the decision to the caller. That check works backwards through the archive: it finds the
 * end record, walks the central directory it points to, and follows each entry's offset to its
 * data.
 */
#include "fuzz/fuzz_support.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <libxml/parser.h>
#include <unistd.h>
#include <zlib.h>

namespace corvantis::fuzz {

ScratchDir::ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "corvantis-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) finding("cannot make a scratch folder");
    path = pattern;
}

ScratchDir::~ScratchDir() {
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the process.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// A file that cannot be opened gives an empty string, not an error; callers that need content must
// test for that.
std::string read_whole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_whole(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) finding("cannot write " + path.string());
}

void finding(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::abort();
}

namespace {

// Reads from the highest byte down, so the bytes 50 4B 03 04 give 0x04034b50. The unsigned cast
// stops bytes from 0x80 up being sign-extended into the result. The caller must have checked that
// the range lies inside z.
std::uint32_t le(const std::string& z, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(z[at + i]);
    return v;
}

// Inflates raw deflate data; false when the stream is broken.
bool inflate_raw(std::string_view in, std::string& out, std::size_t expected) {
    out.assign(expected, '\0');
    z_stream s{};
    // Negative window bits select deflate data without a zlib header or trailer, the form zip
    // entries use.
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return false;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&s, Z_FINISH);
    // Data longer than expected fills the buffer before the stream ends, and shorter data leaves
    // total_out too small, so both fail.
    const bool ok = rc == Z_STREAM_END && s.total_out == expected;
    inflateEnd(&s);
    return ok;
}

bool ends_with(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string workbook_fault(const std::filesystem::path& xlsx) {
    const std::string z = read_whole(xlsx);
    // 22 bytes is the end record without its comment; the test also keeps the subtraction below
    // from wrapping.
    if (z.size() < 22) return "too short for a zip archive";
    // The end-of-central-directory record: the last signature within the final 64 KiB + 22 bytes.
    std::size_t eocd = std::string::npos;
    for (std::size_t at = z.size() - 22;; --at) {
        if (le(z, at, 4) == 0x06054b50) {
            eocd = at;
            break;
        }
        // 65557 is 22 plus the longest comment, 65535. Stopping at zero matters because at is
        // unsigned and would wrap.
        if (at == 0 || z.size() - at > 65557) break;
    }
    if (eocd == std::string::npos) return "no end of central directory";
    const std::size_t entries = le(z, eocd + 10, 2);
    std::size_t at = le(z, eocd + 16, 4);
    std::set<std::string> names;
    for (std::size_t i = 0; i < entries; ++i) {
        if (at + 46 > z.size() || le(z, at, 4) != 0x02014b50) return "broken central directory";
        const std::uint32_t method = le(z, at + 10, 2), crc = le(z, at + 16, 4);
        const std::size_t packed = le(z, at + 20, 4), size = le(z, at + 24, 4);
        const std::size_t name_len = le(z, at + 28, 2), extra = le(z, at + 30, 2),
                          comment = le(z, at + 32, 2), local = le(z, at + 42, 4);
        if (at + 46 + name_len > z.size()) return "broken central directory";
        const std::string name = z.substr(at + 46, name_len);
        // Steps to the next directory record now, as the checks below use only local and the
        // values already read.
        at += 46 + name_len + extra + comment;
        if (local + 30 > z.size() || le(z, local, 4) != 0x04034b50)
            return name + ": no local header";
        // The local header has its own name and extra lengths, which may differ from the
        // directory's.
        const std::size_t data = local + 30 + le(z, local + 26, 2) + le(z, local + 28, 2);
        if (data + packed > z.size()) return name + ": data beyond the end";
        std::string content;
        if (method == 0) {
            content = z.substr(data, packed);
        } else if (method != 8 ||
                   !inflate_raw(std::string_view(z).substr(data, packed), content, size)) {
            return name + ": does not inflate";
        }
        // Matters for stored entries, whose packed and recorded sizes could disagree; inflate_raw
        // has already compared the others.
        if (content.size() != size) return name + ": wrong size";
        const auto bytes = reinterpret_cast<const Bytef*>(content.data());
        if (crc32(0L, bytes, static_cast<uInt>(content.size())) != crc) return name + ": bad CRC";
        if (ends_with(name, ".xml") || ends_with(name, ".rels")) {
            xmlDocPtr doc =
                xmlReadMemory(content.data(), static_cast<int>(content.size()), name.c_str(),
                              nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
            if (!doc) return name + ": XML does not parse";
            xmlFreeDoc(doc);
        }
        names.insert(name);
    }
    // Looked up after the walk, so parts may come in any order, and an archive with no entries
    // fails here.
    for (std::string part : {"[Content_Types].xml", "xl/workbook.xml", "xl/styles.xml"})
        if (!names.count(part)) return part + " missing";
    for (int sheet = 1; sheet <= 8; ++sheet) {
        const std::string part = "xl/worksheets/sheet" + std::to_string(sheet) + ".xml";
        if (!names.count(part)) return part + " missing";
    }
    return {};
}

}  // namespace corvantis::fuzz

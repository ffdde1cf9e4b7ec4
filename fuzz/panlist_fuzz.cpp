// Fuzz target: the PAN status list reader on a file's bytes (CSV or an .xlsx workbook), and on
// workbooks made from the input's XML parts, so that the sheet, shared strings and workbook
// parsers are reached without the fuzzer having to forge deflate streams and checksums.
// A list either reads, with every PAN trimmed and upper-cased and every status its text's, or
// fails with an error naming the file; nothing may crash or use unbounded memory.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "base/error.hpp"
#include "base/latin1.hpp"
#include "fuzz/fuzz_support.hpp"
#include "panlist/pan_list.hpp"
#include "panlist/status_class.hpp"

namespace {

constexpr std::string_view PARTS_MODE = "XLSXPARTS\n";
constexpr std::string_view PART_BREAK = "|||";

void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A zip archive of `parts`, each stored (not compressed), with true sizes and checksums.
std::string stored_zip(const std::vector<std::pair<std::string, std::string>>& parts) {
    std::string out, directory;
    for (const auto& [name, data] : parts) {
        const auto crc = static_cast<std::uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto size = static_cast<std::uint32_t>(data.size());
        const auto name_size = static_cast<std::uint32_t>(name.size());
        put(out, 0x04034b50, 4);
        put(out, 20, 2), put(out, 0, 2), put(out, 0, 2), put(out, 0, 4);
        put(out, crc, 4), put(out, size, 4), put(out, size, 4);
        put(out, name_size, 2), put(out, 0, 2);
        out += name + data;
        put(directory, 0x02014b50, 4);
        put(directory, 20, 2), put(directory, 20, 2), put(directory, 0, 2), put(directory, 0, 2);
        put(directory, 0, 4), put(directory, crc, 4), put(directory, size, 4);
        put(directory, size, 4), put(directory, name_size, 2), put(directory, 0, 2);
        put(directory, 0, 2), put(directory, 0, 2), put(directory, 0, 2), put(directory, 0, 4);
        put(directory, offset, 4);
        directory += name;
    }
    const auto at = static_cast<std::uint32_t>(out.size());
    out += directory;
    put(out, 0x06054b50, 4), put(out, 0, 2), put(out, 0, 2);
    put(out, static_cast<std::uint32_t>(parts.size()), 2);
    put(out, static_cast<std::uint32_t>(parts.size()), 2);
    put(out, static_cast<std::uint32_t>(directory.size()), 4), put(out, at, 4), put(out, 0, 2);
    return out;
}

// The workbook whose sheet, shared strings, workbook and workbook relationships are the pieces
// of `text` between "|||" (a piece not given takes a plain one).
std::string workbook_of_parts(std::string_view text) {
    std::vector<std::string> pieces;
    for (;;) {
        const std::size_t cut = text.find(PART_BREAK);
        pieces.emplace_back(text.substr(0, cut));
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + PART_BREAK.size());
    }
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::vector<std::string> plain{
        "",
        "",
        "<workbook xmlns:r=\"" + rel + "\"><sheets><sheet name=\"L\" r:id=\"rId1\"/></sheets>"
        "</workbook>",
        "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel +
            "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"};
    pieces.resize(std::max(pieces.size(), plain.size()));
    for (std::size_t i = 2; i < plain.size(); ++i)
        if (pieces[i].empty()) pieces[i] = plain[i];
    return stored_zip({{"xl/workbook.xml", pieces[2]},
                       {"xl/_rels/workbook.xml.rels", pieces[3]},
                       {"xl/sharedStrings.xml", "<sst>" + pieces[1] + "</sst>"},
                       {"xl/worksheets/sheet1.xml",
                        "<worksheet><sheetData>" + pieces[0] + "</sheetData></worksheet>"}});
}

// Fails the run unless `list` is one the reader may give.
void check_list(const corvantis::PanStatusList& list) {
    using namespace corvantis;
    if (list.pans.empty()) fuzz::finding("a list without PANs was read");
    std::set<std::string> unknown;
    for (const auto& [pan, listing] : list.pans) {
        if (pan.empty() || pan != upper_utf8(trim_utf8(pan)) || pan != valid_utf8(pan))
            fuzz::finding("a PAN neither trimmed nor upper-cased: " + pan);
        if (listing.status != classify_status(listing.text))
            fuzz::finding("a status that is not its text's: " + listing.text);
        if (listing.status == PanStatus::Unknown) unknown.insert(listing.text);
    }
    const std::set<std::string> texts(list.unknown_texts.begin(), list.unknown_texts.end());
    if (texts != unknown || texts.size() != list.unknown_texts.size())
        fuzz::finding("the unknown texts are not those of the unknown PANs, each once");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvantis;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string made;
    if (bytes.starts_with(PARTS_MODE)) {
        made = workbook_of_parts(bytes.substr(PARTS_MODE.size()));
        bytes = made;
    }
    const std::string name = "list.csv";
    try {
        check_list(pan_status_list_of(bytes, name));
    } catch (const Error& e) {
        if (std::string_view(e.what()).rfind(name + ": ", 0) != 0)
            fuzz::finding(std::string("an error that does not name the file: ") + e.what());
    }
    return 0;
}

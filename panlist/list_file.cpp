/*
 * Loads a list file into memory under a size cap and turns its bytes into rows, with the reader
 * chosen by the leading bytes. CSV is gone through more than once: a short trial per candidate
 * delimiter, judged by the caller's header test, then the real pass with the winner. The caller's
 * sink sees only that last pass. Errors name the list by `what` and leave the path for the caller
 * to add.
 */
#include "panlist/list_file.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "base/error.hpp"
#include "base/latin1.hpp"
#include "base/open_file.hpp"
#include "panlist/csv_rows.hpp"
#include "panlist/list_builder.hpp"
#include "panlist/xlsx_rows.hpp"

namespace corvantis {

namespace {

// No list the department gives is near this; a larger file is refused before it is read.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{256} << 20;

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::string_view ZIP_MAGIC = "PK\x03\x04";
constexpr std::string_view OLE_MAGIC = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// The number of cells of `cells` that hold more than white space.
std::size_t texts_in(const Cells& cells) {
    std::size_t n = 0;
    for (const ListCell& c : cells) n += !trim_utf8(valid_utf8(c.text)).empty();
    return n;
}

// The CSV delimiter under which a header row is found, the one giving the widest header row
// when several do; without any, the one that splits the first row with text the most.
char csv_delimiter(std::string_view text, const HeaderTest& is_header) {
    constexpr std::array<char, 3> CANDIDATES{',', ';', '\t'};
    std::optional<char> best_with_header, best_split;
    std::size_t header_width = 0, split_width = 0;
    for (const char d : CANDIDATES) {
        std::size_t first_width = 0, width = 0;
        csv_rows(text, d, [&](std::size_t number, Cells& cells) {
            if (first_width == 0) first_width = cells.size();
            // A trial ends at the first header row or once past HEADER_ROWS, so it need not go
            // through a long list.
            if (number > HEADER_ROWS) return false;
            if (is_header(cells)) width = texts_in(cells);
            return width == 0;
        });
        // With header_of as the test, "PAN, number;Status;Name" is a header row of 2 cells under
        // the comma and 3 under the semicolon, so the semicolon wins. A tie stays with the earlier
        // candidate.
        if (width > header_width) {
            best_with_header = d;
            header_width = width;
        }
        if (first_width > split_width) {
            best_split = d;
            split_width = first_width;
        }
    }
    return best_with_header.value_or(best_split.value_or(','));
}

}  // namespace

std::string read_list_bytes(const std::filesystem::path& path, std::string_view what) {
    const std::string name(what);
    std::error_code ec;
    // Tested before opening because some platforms let a folder be opened and fail only at the
    // read. If the test itself fails it gives false, and the open below reports the reason.
    if (std::filesystem::is_directory(path, ec)) throw Error("is a folder, not a " + name);
    const OpenFile file(open_for_reading(path));
    if (!file) throw Error("cannot read the " + name + ": " + system_message(errno));
    std::string bytes;
    std::array<char, 1 << 16> buffer;
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        // Zero means either the end of the file or a read error; the ferror test after the loop
        // tells them apart, or a partly read file would pass for a whole one.
        if (got == 0) break;
        // Counts the bytes really read, before they are appended, so `bytes` never grows past the
        // cap.
        if (bytes.size() + got > MAX_FILE_BYTES)
            throw Error("the " + name + " is larger than 256 MB, more than such a list can be");
        bytes.append(buffer.data(), got);
    }
    if (std::ferror(file.get())) throw Error("cannot read the " + name + ": " + system_message(errno));
    return bytes;
}

void list_rows(std::string_view bytes, std::string_view what, const HeaderTest& is_header,
               const RowSink& sink) {
    const std::string name(what);
    if (bytes.starts_with(ZIP_MAGIC)) {
        try {
            xlsx_rows(bytes, sink);
        } catch (const Error& e) {
            throw Error("cannot read the " + name + " as an .xlsx workbook: " + e.what());
        }
    } else if (bytes.starts_with(OLE_MAGIC)) {
        throw Error("the " + name +
                    " is an Excel 97-2003 workbook (.xls) or a password-protected one; save it "
                    "as .xlsx or CSV");
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        throw Error("the " + name + " is saved as UTF-16 text; save it as CSV (UTF-8) or .xlsx");
    } else {
        // Left in place, the mark would become part of the first field, and a quote after it would
        // no longer stand at the field's start, where csv_rows looks for it.
        if (bytes.starts_with(UTF8_BOM)) bytes.remove_prefix(UTF8_BOM.size());
        try {
            csv_rows(bytes, csv_delimiter(bytes, is_header), sink);
        } catch (const Error& e) {
            throw Error("cannot read the " + name + " as CSV: " + e.what());
        }
    }
}

}  // namespace corvantis

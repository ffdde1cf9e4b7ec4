/*
 * Reads a PAN status list from a file or from memory and puts the file's name in front of error
 * messages. The bytes are loaded whole, and their first few decide between workbook, CSV and the
 * formats refused with advice. Both readers feed rows to one ListBuilder, whose finish gives the
 * list or the reason there is none. For CSV the delimiter is found first by trial passes over the
 * text, so its start is parsed several times.
 */
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "base/error.hpp"
#include "base/latin1.hpp"
#include "base/open_file.hpp"
#include "base/utf8_path.hpp"
#include "panlist/csv_rows.hpp"
#include "panlist/list_builder.hpp"
#include "panlist/pan_list.hpp"
#include "panlist/xlsx_rows.hpp"

namespace corvantis {

namespace {

// No list the department gives is near this; a larger file is refused before it is read.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{256} << 20;

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr std::string_view ZIP_MAGIC = "PK\x03\x04";
constexpr std::string_view OLE_MAGIC = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

std::string read_list_file(const std::filesystem::path& path) {
    std::error_code ec;
    // With the error code a failed check does not throw but counts as "not a folder", and opening
    // the file then reports the trouble.
    if (std::filesystem::is_directory(path, ec))
        throw Error("is a folder, not a PAN status list");
    const OpenFile file(open_for_reading(path));
    if (!file) throw Error("cannot read the PAN status list: " + system_message(errno));
    std::string bytes;
    std::array<char, 1 << 16> buffer;
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (got == 0) break;
        // Tested on the bytes actually read and before they are appended, so the limit does not
        // depend on a size the file system reports.
        if (bytes.size() + got > MAX_FILE_BYTES)
            throw Error("the PAN status list is larger than 256 MB, more than such a list can be");
        bytes.append(buffer.data(), got);
    }
    // fread returns 0 both at the end and on failure; without this test a half-read list would
    // pass for a whole one.
    if (std::ferror(file.get()))
        throw Error("cannot read the PAN status list: " + system_message(errno));
    return bytes;
}

// The CSV delimiter under which a header row is found, the one giving the widest header row
// when several do; without any, the one that splits the first row with text the most.
char csv_delimiter(std::string_view text) {
    constexpr std::array<char, 3> CANDIDATES{',', ';', '\t'};
    std::optional<char> best_with_header, best_split;
    std::size_t header_width = 0, split_width = 0;
    for (const char d : CANDIDATES) {
        ListBuilder probe;
        std::size_t first_width = 0;
        // Stops at the header row, or when the builder gives up after HEADER_ROWS, so a long list
        // is not parsed in full for each candidate.
        csv_rows(text, d, [&](std::size_t number, Cells& cells) {
            // Cells hold only non-empty fields, so blank records leave the width at 0 and the
            // first row with text sets it.
            if (first_width == 0) first_width = cells.size();
            return probe.take(number, cells) && !probe.header;
        });
        // "PAN;Name;Status" is one cell under the comma and no header, since PAN and status need
        // separate columns; under the semicolon it is a header of width 3. On equal widths the
        // earlier candidate stays.
        if (probe.header && probe.header->names.size() > header_width) {
            best_with_header = d;
            header_width = probe.header->names.size();
        }
        if (first_width > split_width) {
            best_split = d;
            split_width = first_width;
        }
    }
    return best_with_header.value_or(best_split.value_or(','));
}

PanStatusList list_of_bytes(std::string_view bytes) {
    ListBuilder builder;
    const RowSink sink = [&](std::size_t number, Cells& cells) {
        return builder.take(number, cells);
    };
    if (bytes.starts_with(ZIP_MAGIC)) {
        try {
            xlsx_rows(bytes, sink);
        } catch (const Error& e) {
            throw Error(std::string("cannot read the PAN status list as an .xlsx workbook: ") +
                        e.what());
        }
    } else if (bytes.starts_with(OLE_MAGIC)) {
        throw Error("the PAN status list is an Excel 97-2003 workbook (.xls) or a "
                    "password-protected one; save it as .xlsx or CSV");
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        throw Error("the PAN status list is saved as UTF-16 text; save it as CSV (UTF-8) or .xlsx");
    } else {
        // Left in place, the mark would become part of the first field, and a quote right after it
        // would not count as opening that field.
        if (bytes.starts_with(UTF8_BOM)) bytes.remove_prefix(UTF8_BOM.size());
        // Finding the delimiter belongs inside the try, because its trial passes can fail on the
        // same field and column limits.
        try {
            csv_rows(bytes, csv_delimiter(bytes), sink);
        } catch (const Error& e) {
            throw Error(std::string("cannot read the PAN status list as CSV: ") + e.what());
        }
    }
    return builder.finish();
}

// The file's modification time on the local clock.
LocalTime modified_time(const std::filesystem::path& path) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    // A time that cannot be read leaves the default value; the list itself is still good.
    if (ec) return {};
    // The file clock may count from another epoch and in finer ticks, hence the conversion and
    // then the cast.
    const auto system = std::chrono::file_clock::to_sys(written);
    return local_time_of(std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system)));
}

}  // namespace

PanStatusList pan_status_list_of(std::string_view bytes, const std::string& name) {
    PanStatusList list;
    try {
        list = list_of_bytes(bytes);
    } catch (const Error& e) {
        // Messages may quote raw bytes of the file, or text cut inside a character, so they go
        // through valid_utf8.
        throw Error(name + ": " + valid_utf8(e.what()));
    }
    list.file_name = name;
    return list;
}

PanStatusList read_pan_status_list(const std::filesystem::path& path) {
    const std::string shown = utf8_of_path(path);
    std::string bytes;
    try {
        bytes = read_list_file(path);
    } catch (const Error& e) {
        throw Error(shown + ": " + e.what());
    }
    // Outside the try above, because this call already puts the path before its errors. The full
    // path serves for those messages, and the bare file name replaces it below.
    PanStatusList list = pan_status_list_of(bytes, shown);
    list.file_name = utf8_of_path(path.filename());
    list.modified = modified_time(path);
    return list;
}

}  // namespace corvantis

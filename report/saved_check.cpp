#include "report/saved_check.hpp"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "base/error.hpp"
#include "report/save_file.hpp"

namespace corvantis {

namespace {

[[noreturn]] void incomplete(const std::filesystem::path& report, const std::string& why) {
    throw Error("Could not write the report " + c_path(report) + ": " + why);
}

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Uncompressed sizes of the zip's entries, by name, from its central directory.
std::map<std::string, std::uint64_t> entry_sizes(const std::filesystem::path& file,
                                                 const std::filesystem::path& report) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) incomplete(report, "the saved file cannot be read back");
    const auto size = static_cast<std::uint64_t>(in.tellg());
    const std::uint64_t tail_size = std::min<std::uint64_t>(size, 22 + 65535);
    std::string tail(tail_size, '\0');
    in.seekg(static_cast<std::streamoff>(size - tail_size));
    in.read(tail.data(), static_cast<std::streamsize>(tail_size));

    std::size_t eocd = std::string::npos;
    for (std::size_t at = tail_size >= 22 ? tail_size - 22 + 1 : 0; at-- > 0;)
        if (le(tail, at, 4) == 0x06054b50) {
            eocd = at;
            break;
        }
    if (!in || eocd == std::string::npos) incomplete(report, "the saved file is not complete");
    const std::uint32_t cd_size = le(tail, eocd + 12, 4);
    const std::uint32_t cd_offset = le(tail, eocd + 16, 4);
    if (std::uint64_t{cd_offset} + cd_size > size)
        incomplete(report, "the saved file is not complete");
    std::string cd(cd_size, '\0');
    in.seekg(cd_offset);
    in.read(cd.data(), cd_size);

    std::map<std::string, std::uint64_t> sizes;
    for (std::size_t at = 0; in && at + 46 <= cd.size() && le(cd, at, 4) == 0x02014b50;) {
        const std::uint32_t name_len = le(cd, at + 28, 2);
        const std::uint32_t extra_len = le(cd, at + 30, 2);
        const std::uint32_t comment_len = le(cd, at + 32, 2);
        if (at + 46 + name_len > cd.size()) break;
        sizes[cd.substr(at + 46, name_len)] = le(cd, at + 24, 4);
        at += 46 + name_len + extra_len + comment_len;
    }
    if (!in) incomplete(report, "the saved file is not complete");
    return sizes;
}

}  // namespace

std::vector<std::uint64_t> stored_row_data(lxw_workbook* workbook,
                                           const std::filesystem::path& report) {
    std::vector<std::uint64_t> sizes;
    lxw_worksheet* ws = nullptr;
    LXW_FOREACH_WORKSHEET(ws, workbook) {
        std::FILE* rows = ws->optimize_tmpfile;  // constant-memory mode: rows written so far
        if (rows == nullptr) {
            sizes.push_back(0);
            continue;
        }
        if (std::fflush(rows) != 0 || std::ferror(rows))
            incomplete(report, "the temporary file of the sheet \"" + std::string(ws->name) +
                                   "\" could not be written (is the temporary folder full?)");
        const long at = std::ftell(rows);
        sizes.push_back(at > 0 ? static_cast<std::uint64_t>(at) : 0);
    }
    return sizes;
}

void check_saved_sheets(const std::filesystem::path& file,
                        const std::vector<std::uint64_t>& min_sizes,
                        const std::filesystem::path& report) {
    const auto sizes = entry_sizes(file, report);
    for (std::size_t i = 0; i < min_sizes.size(); ++i) {
        const std::string part = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
        const auto it = sizes.find(part);
        if (it == sizes.end() || it->second < min_sizes[i])
            incomplete(report, "a sheet was saved incomplete (is the temporary folder full?)");
    }
}

}  // namespace corvantis

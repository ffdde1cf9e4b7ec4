#include "run/report_name.hpp"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvantis {

namespace {

// A header value made safe as part of a file name: only letters, digits, '.', '-' and ' ' stay;
// anything else (path separators above all) becomes '_', so the report always lands beside
// the statement whatever the statement's header holds.
std::string file_name_part(std::string_view value) {
    std::string out;
    for (char c : value) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ' ';
        out.push_back(keep ? c : '_');
    }
    return out;
}

std::string first_word(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    const auto end = text.find(' ', start);
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string hhmmss(const LocalTime& now) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", now.hour, now.minute, now.second);
    return buf;
}

// Whether an existing file can be replaced: renaming it onto its own name fails while another
// program (a spreadsheet program on Windows) holds it open.
bool replaceable(const std::filesystem::path& file) {
#ifdef _WIN32
    // Called directly: the rename must really reach the file system, which refuses it while
    // the file is open without delete sharing.
    return MoveFileExW(file.c_str(), file.c_str(), 0) != 0;
#else
    std::error_code ec;
    std::filesystem::rename(file, file, ec);
    return !ec;
#endif
}

}  // namespace

std::filesystem::path output_path(const std::filesystem::path& path, const Result& result,
                                  const LocalTime& now) {
    const StatementIdentity& id = result.identity;
    std::string suffix = "_";
    suffix += file_name_part(id.tan);
    suffix += '_';
    // The form as the header block shows it, up to its first space: the form number.
    suffix += file_name_part(first_word(form_label(id.form)));
    suffix += '_';
    suffix += file_name_part(id.quarter);
    suffix += "_Corvantis.xlsx";
    std::filesystem::path name = path.filename().stem();
    name += suffix;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    std::filesystem::path report = absolute.parent_path() / name;
    if (std::filesystem::exists(report, ec) && !replaceable(report)) {
        std::filesystem::path stamped = report;
        stamped.replace_extension();
        std::string stamp = "_";
        stamp += hhmmss(now);
        stamp += ".xlsx";
        stamped += stamp;
        report = stamped;
    }
    return report;
}

}  // namespace corvantis

#include "batch/report_link.hpp"

#include <string_view>
#include <system_error>

#include "base/utf8_path.hpp"

namespace corvantis {

namespace {

// The ASCII characters a path segment holds as they are (RFC 3986 unreserved and sub-delims,
// and "@"); ":" is left out, as libxlsxwriter takes a link with one for an absolute path.
constexpr std::string_view AS_THEY_ARE = "-._~!$&'()*+,;=@";

bool as_it_is(unsigned char c) {
    return c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= '0' && c <= '9') ||
           AS_THEY_ARE.find(static_cast<char>(c)) != std::string_view::npos;
}

// One component of a file's path as a URI path segment: ASCII letters, digits and - . _ ~ ! $ &
// ' ( ) * + , ; = @ as they are, other ASCII bytes as %XX (so "#", "%", ":", "?", "\" and spaces
// never end or split the reference), and bytes of other characters (UTF-8) as they are, which
// the relationship's target (an IRI) holds as written, as Excel writes them.
std::string link_segment(const std::string& utf8) {
    constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (as_it_is(c)) {
            out += ch;
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string report_link(const std::filesystem::path& report,
                        const std::filesystem::path& portfolio) {
    std::error_code ec;
    const std::filesystem::path from = std::filesystem::absolute(portfolio, ec).parent_path();
    std::filesystem::path target = std::filesystem::absolute(report, ec);
    if (target.root_name() == from.root_name()) {
        const std::filesystem::path relative = target.lexically_relative(from);
        if (!relative.empty()) target = relative;
    }
    // The drive ("C:") or share ("\\server\share") as it is: libxlsxwriter makes a file:/// URI
    // of a link with a drive.
    std::string link = utf8_of_path(target.root_name());
    for (char& c : link)
        if (c == '/') c = '\\';
    if (target.has_root_directory()) link += '\\';
    bool first = true;
    for (const std::filesystem::path& part : target.relative_path()) {
        if (!first) link += '\\';
        link += link_segment(utf8_of_path(part));
        first = false;
    }
    return "external:" + link;
}

}  // namespace corvantis

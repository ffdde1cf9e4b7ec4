/*
 * Reads a table of certificates into checked entries and gathers a message for each faulty row
 * instead of stopping at the first. certificate_list_of passes the rows from list_rows to a
 * CertificateBuilder, whose take first looks for a header row through columns_of and then turns
 * each later row into a certificate or into problems. finish throws when there is no header, or
 * nothing at all below it. read_certificate_list does the same for a file, and both put the list's
 * name in front of an error.
 */
#include "panlist/certificate_list.hpp"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "base/date.hpp"
#include "base/error.hpp"
#include "base/latin1.hpp"
#include "base/utf8_path.hpp"
#include "panlist/list_builder.hpp"
#include "panlist/list_file.hpp"
#include "panlist/status_class.hpp"

namespace corvantis {

namespace {

// Tells the shared list-reading functions what kind of list this is.
constexpr std::string_view WHAT = "certificate list";

// The fields of a certificate, in the order their columns are looked for: the dates and the
// consumed amount first, so that "Amount consumed" is not taken for the limit nor "Certificate
// valid from" for the number.
enum Field { From, To, Consumed, Rate, Limit, Number, FIELDS };

// Ties a field to the header words that reveal it. Fields with fewer than four words leave empty
// entries, which columns_of skips.
struct FieldWords {
    Field field;
    std::array<std::string_view, 4> words;  // any of them, as a word of the header
};
constexpr FieldWords FIELD_WORDS[] = {
    {From, {"from"}},
    {To, {"to", "till", "upto", "until"}},
    {Consumed, {"consumed", "utilised", "utilized", "used"}},
    {Rate, {"rate"}},
    {Limit, {"limit", "amount"}},
    {Number, {"certificate", "number", "no", "cert"}},
};

using Columns = std::array<std::optional<std::uint32_t>, FIELDS>;

// The columns of a header row; number and rate are needed, the others are taken when found.
std::optional<Columns> columns_of(const Cells& cells) {
    Columns columns;
    // A column serves one field only. With "Certificate rate" and "Certificate no", the rate takes
    // the first, and the number, looked for last, can then only take the second.
    auto taken = [&](std::uint32_t column) {
        for (const auto& c : columns)
            if (c == column) return true;
        return false;
    };
    for (const FieldWords& f : FIELD_WORDS) {
        int best = 1;  // a header must hold the word as a word
        for (const ListCell& cell : cells) {
            if (taken(cell.column)) continue;
            const std::string text = clean_text(cell.text);
            for (const std::string_view word : f.words) {
                if (word.empty()) continue;
                // Only a strictly better score replaces the column found so far, so between equal
                // headers the one met first wins.
                if (const int score = header_match(text, word); score > best) {
                    best = score;
                    columns[f.field] = cell.column;
                }
            }
        }
    }
    if (!columns[Number] || !columns[Rate]) return std::nullopt;
    return columns;
}

// A number of the list as the settings write it, or none: commas between digits, "Rs", "%"
// and spaces are left out.
std::optional<std::string> plain_number(std::string_view text) {
    // The sign is three bytes long in UTF-8 and is dropped only at the very start of the text.
    if (text.starts_with("\xE2\x82\xB9")) text.remove_prefix(3);  // the rupee sign
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The percent sign is dropped without dividing: "2%" gives "2", not "0.02".
        if (c == ',' || c == ' ' || c == '%') continue;
        // For "Rs. 1,50,000" this skips the R, the s and the dot; the space and commas go above,
        // leaving "150000".
        if ((c == 'R' || c == 'r') && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'S')) {
            ++i;
            if (i + 1 < text.size() && text[i + 1] == '.') ++i;
            continue;
        }
        digits += c;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be used up, so "10 lakh" fails at the l. An empty rest, a negative value
    // and an infinite one are refused too.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(value) || value < 0)
        return std::nullopt;
    std::array<char, 400> out;  // the longest double in fixed notation
    // Fixed notation without a precision writes the shortest digits that read back as the same
    // value and no exponent: "1E+05" becomes "100000".
    const auto written =
        std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed);
    return std::string(out.data(), written.ptr);
}

constexpr std::array<std::string_view, 12> MONTHS{"jan", "feb", "mar", "apr", "may", "jun",
                                                  "jul", "aug", "sep", "oct", "nov", "dec"};

// The whole number `text` holds, or -1.
int whole(std::string_view text) {
    int value = -1;
    // from_chars takes no leading spaces or plus sign, and the end check refuses trailing text
    // such as "12th".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

// A date of the list: YYYY-MM-DD, DD-MM-YYYY or DD-Mon-YYYY (with '-', '/', '.' or ' '
// between), or a spreadsheet's day number; none when it is none of these.
std::optional<Date> list_date(std::string_view text) {
    // Digits with at most one dot are a day number; "15.03.2023" has two dots and goes on to be
    // split below.
    if (!text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos &&
        text.find('.') == text.rfind('.')) {
        // The part after the dot is the time of day and is dropped, so 45000.75 counts as 45000.
        const int serial = whole(text.substr(0, text.find('.')));
        if (serial < 1 || serial > 2958465) return std::nullopt;  // 31-Dec-9999
        using namespace std::chrono;
        // Day 0 is 30 December 1899, so day 45000 comes out as 15 March 2023.
        return Date{sys_days{year{1899} / December / 30} + days{serial}};
    }
    std::array<std::string_view, 3> parts;
    std::size_t n = 0, start = 0;
    // The loop runs one step past the end, so the end of the text closes the last part as a
    // separator would.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && std::string_view("-/. ").find(text[i]) == std::string_view::npos)
            continue;
        // A fourth part, as in a date followed by a time or with a doubled separator, makes the
        // text no date.
        if (n == 3) return std::nullopt;
        parts[n++] = text.substr(start, i - start);
        start = i + 1;
    }
    if (n != 3) return std::nullopt;
    int y = 0, m = 0, d = 0;
    // Four characters in front mean the year comes first; otherwise the day does, and the year
    // must then have four characters, so "15-03-23" is refused.
    if (parts[0].size() == 4) {
        y = whole(parts[0]), m = whole(parts[1]), d = whole(parts[2]);
    } else {
        d = whole(parts[0]), y = parts[2].size() == 4 ? whole(parts[2]) : -1;
        m = whole(parts[1]);
        // Runs only when the month is not a whole number. "Mar" matches at index 2 and gives month
        // 3.
        for (std::size_t i = 0; m < 0 && i < MONTHS.size(); ++i)
            if (parts[1].size() == 3 && contains_ascii_nocase(parts[1], MONTHS[i]))
                m = static_cast<int>(i) + 1;
    }
    if (y < 1 || m < 1 || d < 1 || m > 12 || d > 31) return std::nullopt;
    const Date date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                    std::chrono::day{static_cast<unsigned>(d)}};
    // The ranges above let 31 April through; only the calendar check here refuses it.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string iso_text(const Date& date) {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return out;
}

// Takes the rows of a certificate list in order.
struct CertificateBuilder {
    // Empty until the header row is found, which is how take tells the search for a header from
    // reading certificates.
    std::optional<Columns> columns;
    std::vector<std::string> first_row, header_names;
    CertificateList list;
    // The row each accepted number was first seen in, for the message about a repeat.
    std::map<std::string, std::size_t> rows_by_number;

    void problem(std::size_t row, const std::string& what) {
        list.problems.push_back("Row " + std::to_string(row) + ": " + what);
    }

    // Gives an empty text both for a column the header lacks and for a cell the row lacks. Needs
    // the header to be found already.
    std::string field(const Cells& cells, Field f) const {
        const std::string_view* text = (*columns)[f] ? cell_at(cells, *(*columns)[f]) : nullptr;
        return text ? clean_text(*text) : std::string();
    }

    bool take(std::size_t number, const Cells& cells) {
        if (!columns) {
            // With no header within the first HEADER_ROWS rows it gives up by returning false; in
            // all other cases take returns true, also for a faulty row.
            if (number > HEADER_ROWS) return false;
            std::vector<std::string> texts = texts_of(cells);
            if (texts.empty()) return true;
            // Kept for finish, which quotes the first filled row when no header is found.
            if (first_row.empty()) first_row = texts;
            columns = columns_of(cells);
            if (columns) header_names = std::move(texts);
            return true;
        }
        if (texts_of(cells).empty()) return true;
        ListedCertificate c;
        c.row = number;
        // Upper case makes "ab12" and "AB12" the same certificate in the check for repeats.
        c.number = upper_utf8(field(cells, Number));
        if (c.number.empty()) {
            problem(number, "no certificate number");
            return true;
        }
        const std::string name = "certificate " + c.number;
        // Checking goes on after a fault, so one pass reports all the faulty fields of a row.
        bool good = true;
        // Writes the checked number to the given field. An empty cell is a problem only where the
        // value is required; otherwise the field keeps its default.
        auto amount = [&](Field f, std::string& out, const char* label, bool required) {
            const std::string text = field(cells, f);
            if (text.empty()) {
                if (required) problem(number, name + " has no " + label), good = false;
                return;
            }
            if (const auto plain = plain_number(text)) {
                out = *plain;
            } else {
                problem(number, name + ": " + label + " \"" + text + "\" is not a number");
                good = false;
            }
        };
        amount(Rate, c.rate, "rate", true);
        amount(Limit, c.limit, "limit", false);
        amount(Consumed, c.consumed_before, "consumed amount", false);
        std::optional<Date> bounds[2];
        for (const Field f : {From, To}) {
            const std::string text = field(cells, f);
            if (text.empty()) continue;
            const std::optional<Date> date = list_date(text);
            if (!date) {
                problem(number, name + ": valid " + (f == From ? "from" : "to") + " \"" + text +
                                    "\" is not a date");
                good = false;
                continue;
            }
            // The date itself is kept for the order check below, while the certificate stores it
            // as text.
            bounds[f == From ? 0 : 1] = date;
            (f == From ? c.from : c.to) = iso_text(*date);
        }
        // Equal dates pass, as a certificate valid for one day. With either bound missing nothing
        // is compared.
        if (bounds[0] && bounds[1] && *bounds[0] > *bounds[1]) {
            problem(number, name + ": valid from " + c.from + " is after valid to " + c.to);
            good = false;
        }
        if (!good) return true;
        // Only rows without faults get here, so a faulty row does not claim its number and a later
        // correct row with the same number is taken.
        if (const auto [it, added] = rows_by_number.emplace(c.number, number); !added) {
            problem(number, name + " is listed again; the one in row " +
                                std::to_string(it->second) + " is kept");
            return true;
        }
        list.certificates.push_back(std::move(c));
        return true;
    }

    CertificateList finish() {
        if (!columns && first_row.empty()) throw Error("the certificate list is empty");
        if (!columns)
            throw Error("no header row in the certificate list: none of its first " +
                        std::to_string(HEADER_ROWS) +
                        " rows has a column whose header names the certificate number and "
                        "another whose header holds \"rate\" (headers found: " +
                        quoted_headers(first_row) + ")");
        // A list whose rows all failed is not an error here: it is returned without certificates,
        // and its problems say why.
        if (list.certificates.empty() && list.problems.empty())
            throw Error("the certificate list has no certificates below its header row (headers "
                        "found: " +
                        quoted_headers(header_names) + ")");
        // Moves the list out, so finish is meant to be called once, after the last row.
        return std::move(list);
    }
};

}  // namespace

CertificateList certificate_list_of(std::string_view bytes, const std::string& name) {
    try {
        CertificateBuilder builder;
        // list_rows gets two functions: one that recognises a header row by the same rule take
        // uses, and one that receives each row with its number.
        list_rows(
            bytes, WHAT, [](const Cells& cells) { return columns_of(cells).has_value(); },
            [&](std::size_t number, Cells& cells) { return builder.take(number, cells); });
        CertificateList list = builder.finish();
        // The messages quote cell text, which may hold bytes that are not valid UTF-8.
        for (std::string& p : list.problems) p = valid_utf8(p);
        return list;
    } catch (const Error& e) {
        throw Error(name + ": " + valid_utf8(e.what()));
    }
}

CertificateList read_certificate_list(const std::filesystem::path& path) {
    const std::string shown = utf8_of_path(path);
    std::string bytes;
    try {
        // Only the reading sits in this try block. certificate_list_of adds the name to its own
        // errors, so calling it in here would put the name in front twice.
        bytes = read_list_bytes(path, WHAT);
    } catch (const Error& e) {
        throw Error(shown + ": " + e.what());
    }
    return certificate_list_of(bytes, shown);
}

}  // namespace corvantis

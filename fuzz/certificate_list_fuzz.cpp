// Fuzz target: the certificate list reader on a file's bytes (CSV or an .xlsx workbook; the
// workbook reader itself is fuzzed by panlist_fuzz). A list either reads, every certificate with
// a number in capitals, a rate, numbers the settings can hold and dates in order, every left-out
// row said, or fails with an error naming the file; nothing may crash or use unbounded memory.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "base/latin1.hpp"
#include "fuzz/fuzz_support.hpp"
#include "panlist/certificate_list.hpp"

namespace {

// Whether `text` is a plain number that is not negative ("" when `optional`).
bool plain_number(const std::string& text, bool optional) {
    if (text.empty()) return optional;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
           value >= 0;
}

// Whether `text` is "" or YYYY-MM-DD.
bool iso_date(const std::string& text) {
    if (text.empty()) return true;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

void check_list(const corvantis::CertificateList& list) {
    using namespace corvantis;
    std::set<std::string> numbers;
    for (const ListedCertificate& c : list.certificates) {
        if (c.number.empty() || c.number != upper_utf8(trim_utf8(c.number)) ||
            c.number != valid_utf8(c.number))
            fuzz::finding("a certificate number neither trimmed nor in capitals: " + c.number);
        if (!numbers.insert(c.number).second) fuzz::finding("a number listed twice: " + c.number);
        if (!plain_number(c.rate, false) || !plain_number(c.limit, true) ||
            !plain_number(c.consumed_before, true))
            fuzz::finding("a number the settings cannot hold in " + c.number);
        if (!iso_date(c.from) || !iso_date(c.to) ||
            (!c.from.empty() && !c.to.empty() && c.from > c.to))
            fuzz::finding("dates out of form or order in " + c.number);
    }
    for (const std::string& p : list.problems)
        if (p.rfind("Row ", 0) != 0 || p != valid_utf8(p))
            fuzz::finding("a left-out row not said as one: " + p);
    if (list.certificates.empty() && list.problems.empty())
        fuzz::finding("a list without certificates was read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvantis;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string name = "certificates.csv";
    try {
        check_list(certificate_list_of(bytes, name));
    } catch (const Error& e) {
        if (std::string_view(e.what()).rfind(name + ": ", 0) != 0)
            fuzz::finding(std::string("an error that does not name the file: ") + e.what());
    }
    return 0;
}

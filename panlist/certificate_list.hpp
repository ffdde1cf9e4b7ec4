// The deductor's own list of lower-deduction certificates (a CSV or .xlsx file it keeps, or the
// list saved from TRACES), read into certificates for the settings.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvantis {

// One certificate as the settings write it: number in capitals, numbers as plain decimal text
// ("0.5", "9740160"; "" when the list gives none), dates as YYYY-MM-DD ("" for none).
struct ListedCertificate {
    std::size_t row = 0;  // the list's row, 1 for the first
    std::string number;
    std::string rate;
    std::string limit;
    std::string consumed_before;
    std::string from;
    std::string to;

    bool operator==(const ListedCertificate&) const = default;
};

struct CertificateList {
    std::vector<ListedCertificate> certificates;  // in the list's order, each number once
    // The rows left out, each as "Row 7: ..." saying why.
    std::vector<std::string> problems;
};

// Reads the certificate list at `path`: CSV or an .xlsx workbook's first sheet, found by content.
// The header row (among the first rows) has a column for the certificate number and one for the
// rate, found by their headers in any order; limit, consumed amount and the two validity dates
// are taken when the list has them. A file that cannot be read, has no such header row or no
// certificate is an Error whose message begins with the path.
CertificateList read_certificate_list(const std::filesystem::path& path);

// The list held in memory, `name` standing for the file in messages (the fuzz target's entry).
CertificateList certificate_list_of(std::string_view bytes, const std::string& name);

}  // namespace corvantis

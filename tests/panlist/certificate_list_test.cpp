// The deductor's list of lower-deduction certificates: columns found by their headers in any
// order, in CSV and .xlsx, the forms of numbers and dates such lists use, and bad rows reported.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <xlsxwriter.h>

#include "base/error.hpp"
#include "panlist/certificate_list.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::TempDir;
using test::write_file;

using Listed = std::vector<ListedCertificate>;

}  // namespace

// How a failing test shows a certificate.
void PrintTo(const ListedCertificate& c, std::ostream* out) {
    *out << "{" << c.row << " " << c.number << " rate=" << c.rate << " limit=" << c.limit
         << " consumed=" << c.consumed_before << " " << c.from << ".." << c.to << "}";
}

namespace {

// The message of the error that reading `bytes` raises, or "" when it reads.
std::string error_of(const std::string& bytes) {
    try {
        certificate_list_of(bytes, "certs.csv");
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

const Listed TWO{{2, "LDC1234567", "0.5", "9740160", "0", "2026-04-01", "2027-03-31"},
                 {3, "LDC7654321", "1", "500000", "125000.5", "2026-06-15", ""}};

// The same two certificates with the columns in other orders, other header words and the
// forms of numbers and dates that spreadsheets and TRACES downloads give.
TEST(CertificateListCsv, ColumnsAreFoundByHeaderInAnyOrder) {
    const std::vector<std::string> lists{
        "Certificate No,Rate,Limit,Consumed before,Valid from,Valid to\n"
        "ldc1234567,0.5,9740160,0,2026-04-01,2027-03-31\n"
        "LDC7654321,1,500000,125000.5,2026-06-15,\n",
        // Other order, other words, semicolons, Indian grouping, day-first dates, "%" and "Rs".
        "Valid To;Amount consumed;TDS Rate (%);PAN;Certificate Number;Valid From;Amount Limit\n"
        "31/03/2027;0;0.50%;AAAPA1111A;LDC1234567;01/04/2026;\"97,40,160\"\n"
        "; Rs 1,25,000.50 ;1 %;BBBPB2222B; LDC7654321 ;15-Jun-2026;Rs. 5,00,000\n",
        // Tabs, a byte-order mark and CR LF.
        "\xEF\xBB\xBF" "Cert no\tValid upto\tRate\tFrom\tUtilised\tLimit\r\n"
        "LDC1234567\t31.03.2027\t.5\t2026-4-1\t0\t9740160\r\n"
        "LDC7654321\t\t1.0\t15.06.2026\t125000.50\t500000\r\n",
    };
    for (const std::string& list : lists) {
        SCOPED_TRACE(list);
        const CertificateList read = certificate_list_of(list, "certs.csv");
        EXPECT_EQ(read.certificates, TWO);
        EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    }
}

TEST(CertificateListCsv, BadRowsAreReportedAndTheGoodOnesKept) {
    const CertificateList read = certificate_list_of(
        "Certificate,Rate,Limit,From,To\n"
        "C1,0.5,100000,2026-04-01,2027-03-31\n"
        ",1,,,\n"                                 // no number
        "C2,,1000,,\n"                            // no rate
        "C3,half,1000,,\n"                        // rate not a number
        "C4,1,-5,,\n"                             // negative limit
        "C5,1,,2026-02-30,\n"                     // no such day
        "C6,1,,2027-04-01,2027-03-31\n"           // from after to
        "c1,2,,,\n"                               // listed again
        ",,,,\n"                                  // empty row: nothing to say
        "C7,2,,,\n",
        "certs.csv");
    EXPECT_EQ(read.certificates, (Listed{{2, "C1", "0.5", "100000", "", "2026-04-01", "2027-03-31"},
                                         {11, "C7", "2", "", "", "", ""}}));
    EXPECT_EQ(read.problems,
              (std::vector<std::string>{
                  "Row 3: no certificate number",
                  "Row 4: certificate C2 has no rate",
                  "Row 5: certificate C3: rate \"half\" is not a number",
                  "Row 6: certificate C4: limit \"-5\" is not a number",
                  "Row 7: certificate C5: valid from \"2026-02-30\" is not a date",
                  "Row 8: certificate C6: valid from 2027-04-01 is after valid to 2027-03-31",
                  "Row 9: certificate C1 is listed again; the one in row 2 is kept"}));
}

TEST(CertificateListCsv, ListsThatAreNotCertificateListsAreNamedInTheError) {
    EXPECT_EQ(error_of(""), "certs.csv: the certificate list is empty");
    EXPECT_EQ(error_of("PAN,Status\nAAAPA1111A,Operative\n"),
              "certs.csv: no header row in the certificate list: none of its first 20 rows has "
              "a column whose header names the certificate number and another whose header "
              "holds \"rate\" (headers found: \"PAN\", \"Status\")");
    EXPECT_EQ(error_of("Certificate,Rate\n"),
              "certs.csv: the certificate list has no certificates below its header row (headers "
              "found: \"Certificate\", \"Rate\")");
    EXPECT_EQ(error_of("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"),
              "certs.csv: the certificate list is an Excel 97-2003 workbook (.xls) or a "
              "password-protected one; save it as .xlsx or CSV");
}

// A workbook as Excel keeps such a list: a title above the header, dates as day numbers in a
// date format, numbers as numbers, columns in an order of their own.
TEST(CertificateListXlsx, DatesAsDayNumbersAndNumbersAsNumbers) {
    TempDir dir;
    const auto path = dir.path / "certificates.xlsx";
    lxw_workbook* wb = workbook_new(path.string().c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(wb, "LDC");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd-mm-yyyy");
    worksheet_write_string(sheet, 0, 0, "Lower deduction certificates 2026-27", nullptr);
    const char* headers[] = {"Valid From", "Valid To", "Rate", "Certificate No.", "Limit",
                             "Consumed"};
    for (lxw_col_t c = 0; c < 6; ++c) worksheet_write_string(sheet, 2, c, headers[c], nullptr);
    lxw_datetime from{2026, 4, 1, 0, 0, 0}, to{2027, 3, 31, 0, 0, 0}, later{2026, 6, 15, 0, 0, 0};
    worksheet_write_datetime(sheet, 3, 0, &from, date);
    worksheet_write_datetime(sheet, 3, 1, &to, date);
    worksheet_write_number(sheet, 3, 2, 0.5, nullptr);
    worksheet_write_string(sheet, 3, 3, "LDC1234567", nullptr);
    worksheet_write_number(sheet, 3, 4, 9740160, nullptr);
    worksheet_write_number(sheet, 3, 5, 0, nullptr);
    worksheet_write_datetime(sheet, 4, 0, &later, date);
    worksheet_write_number(sheet, 4, 2, 1, nullptr);
    worksheet_write_string(sheet, 4, 3, "LDC7654321", nullptr);
    worksheet_write_number(sheet, 4, 4, 500000, nullptr);
    worksheet_write_number(sheet, 4, 5, 125000.5, nullptr);
    worksheet_write_string(sheet, 5, 3, "LDC9", nullptr);
    worksheet_write_string(sheet, 5, 2, "n/a", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    const CertificateList read = read_certificate_list(path);
    Listed want = TWO;
    want[0].row = 4, want[1].row = 5;
    EXPECT_EQ(read.certificates, want);
    EXPECT_EQ(read.problems,
              std::vector<std::string>{"Row 6: certificate LDC9: rate \"n/a\" is not a number"});
}

// The limits the list readers share name the file and the problem, and do not call a
// certificate list a PAN status list: one row of 600 cells that share one 30,000-character
// string is 18 MB of text, past the 16 MB a row may hold.
TEST(CertificateListXlsx, ALimitReachedNamesNoOtherKindOfList) {
    TempDir dir;
    const auto path = dir.path / "certificates.xlsx";
    lxw_workbook* wb = workbook_new(path.string().c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(wb, "LDC");
    const char* headers[] = {"Certificate No.", "Rate", "Limit", "Valid From", "Valid To"};
    for (lxw_col_t c = 0; c < 5; ++c) worksheet_write_string(sheet, 0, c, headers[c], nullptr);
    const std::string wide(30'000, 'x');
    for (lxw_col_t c = 0; c < 600; ++c) worksheet_write_string(sheet, 1, c, wide.c_str(), nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    try {
        read_certificate_list(path);
        FAIL() << "read a row of 18 MB";
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind(path.string() + ": cannot read the certificate list", 0), 0u)
            << message;
        EXPECT_NE(message.find("has a row of more than 16 MB of text"), std::string::npos)
            << message;
        EXPECT_EQ(message.find("PAN status list"), std::string::npos) << message;
    }
}

TEST(CertificateListXlsx, AFileThatCannotBeReadIsNamed) {
    TempDir dir;
    const auto path = dir.path / "missing.xlsx";
    try {
        read_certificate_list(path);
        FAIL() << "read a missing file";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": cannot read the certificate list", 0),
                  0u)
            << e.what();
    }
}

}  // namespace
}  // namespace corvantis

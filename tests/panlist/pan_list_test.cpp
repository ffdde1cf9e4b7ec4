// The PAN status list reader: CSV in each dialect spreadsheet programs save, .xlsx from
// LibreOffice, from libxlsxwriter and made by hand, and every error named in its message.
#include <gtest/gtest.h>

#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "base/utf8_path.hpp"
#include "panlist/pan_list.hpp"
#include "panlist/status_class.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::TempDir;
using test::write_file;

using Parts = std::vector<std::pair<std::string, std::string>>;
using Statuses = std::map<std::string, PanStatus>;

// Keeps just the status of each listing, so that a whole list compares in one EXPECT_EQ against a
// short expected map. The status texts are dropped here and checked separately where a test needs
// them.
Statuses statuses_of(const PanStatusList& list) {
    Statuses out;
    for (const auto& [pan, listing] : list.pans) out[pan] = listing.status;
    return out;
}

// Writes a zip archive of `parts` (deflated) to `path`.
void write_zip(const std::filesystem::path& path, const Parts& parts) {
    // APPEND_STATUS_CREATE starts a new archive instead of adding to one. A failed ASSERT_ from
    // here on returns from this helper alone, which is why it must return void; the calling test
    // runs on and then fails at its own checks.
    zipFile zip = zipOpen64(path.string().c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : parts) {
        zip_fileinfo info{};
        // minizip holds one entry open at a time, so the steps must run open, write, close for one
        // part before the next begins. The last argument asks for zip64 room in the entry.
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0,
                                        nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1),
                  ZIP_OK);
        // minizip takes the length as an unsigned int, so a part must stay below 4 GB. The largest
        // one built here, the table of 2,000,001 empty strings, is about 10 MB.
        ASSERT_EQ(zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())),
                  ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the zip's central directory, without which the file cannot be opened as an
    // archive. The path may be read once this has succeeded.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

const std::string MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves two purposes: the namespace of the r:id attributes, and the prefix of the relationship
// types, as in REL_NS + "/worksheet".
const std::string REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The parts of a workbook whose sheets are `sheets` (part name and XML body inside
// <worksheet>), listed in the workbook in that order, with a shared strings table of `shared`.
Parts workbook_parts(const std::vector<std::pair<std::string, std::string>>& sheets,
                     const std::string& shared_items) {
    // `book` and `rels` grow together in the loop and get their closing tags after it. The order
    // of the <sheet> elements in `book` is what makes a sheet the first one, not its part name.
    std::string book = "<workbook xmlns=\"" + MAIN_NS + "\" xmlns:r=\"" + REL_NS + "\"><sheets>";
    std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdS\" Type=\"" + REL_NS + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    Parts parts;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // The same id goes into the <sheet> element and its relationship; that link leads from the
        // workbook to the part. For i = 0 the sheet is S0, sheetId 1 and rId1, which cannot clash
        // with the rIdS of the shared strings.
        const std::string id = "rId" + std::to_string(i + 1);
        book += "<sheet name=\"S" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i + 1) +
                "\" r:id=\"" + id + "\"/>";
        rels += "<Relationship Id=\"" + id + "\" Type=\"" + REL_NS + "/worksheet\" Target=\"" +
                sheets[i].first + "\"/>";
        // Relationship targets are relative to xl/, while archive names are full:
        // worksheets/sheet9.xml is stored as xl/worksheets/sheet9.xml. Sheets are added before the
        // other parts, so parts[0] is the first sheet, and the document type case below relies on
        // that.
        parts.push_back({"xl/" + sheets[i].first, "<worksheet xmlns=\"" + MAIN_NS +
                                                      "\"><sheetData>" + sheets[i].second +
                                                      "</sheetData></worksheet>"});
    }
    // The package's own relationships lead a reader to xl/workbook.xml. This rId1 belongs to a
    // different .rels part, so it does not collide with the rId1 of the first sheet.
    parts.push_back({"_rels/.rels",
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                     "relationships\"><Relationship Id=\"rId1\" Type=\"" + REL_NS +
                         "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    parts.push_back({"xl/workbook.xml", book + "</sheets></workbook>"});
    parts.push_back({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
    parts.push_back({"xl/sharedStrings.xml",
                     "<sst xmlns=\"" + MAIN_NS + "\">" + shared_items + "</sst>"});
    return parts;
}

// The message of the error that reading `path` raises, or "" when it reads.
std::string error_of(const std::filesystem::path& path) {
    try {
        // The list itself is dropped. Error is the one type caught, so a std::bad_alloc under the
        // memory limit below leaves this function instead of being taken for a message.
        read_pan_status_list(path);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// The order matters because the bad words contain the good ones: "Inoperative" holds "operative",
// "Invalid" holds "valid" and "Inactive" holds "active". Looking for the good words first would
// turn each of these into Fine. Words outside both groups, and an empty text, give Unknown.
TEST(PanStatusClass, WordsAreLookedForInOrderInAnyCase) {
    const std::vector<std::pair<std::string, PanStatus>> cases{
        {"Inoperative", PanStatus::Inoperative},
        {"PAN is INOPERATIVE", PanStatus::Inoperative},
        {"Invalid PAN", PanStatus::Invalid},
        {"PAN not valid", PanStatus::Invalid},
        {"Inactive", PanStatus::Invalid},
        {"Record Not Found", PanStatus::Invalid},
        {"PAN does not exist", PanStatus::Invalid},
        {"Deleted", PanStatus::Invalid},
        {"Deactivated", PanStatus::Invalid},
        {"Fake PAN", PanStatus::Invalid},
        {"Active and Operative", PanStatus::Fine},
        {"Valid", PanStatus::Fine},
        {"ACTIVE", PanStatus::Fine},
        {"Existing", PanStatus::Fine},
        {"Under review", PanStatus::Unknown},
        {"", PanStatus::Unknown},
    };
    for (const auto& [text, status] : cases) EXPECT_EQ(classify_status(text), status) << text;
}

// One list, two PANs, saved in each CSV dialect: the same list every time.
TEST(PanStatusCsv, EveryDialectGivesTheSameList) {
    const Statuses expected{{"AAAPA1111A", PanStatus::Fine}, {"BBBPB2222B", PanStatus::Inoperative}};
    // Some of these rows are traps. "PAN verification result" holds PAN but has no status column,
    // so it is not the header. "Company name" holds the letters "pan" inside a word, yet the PANs
    // must come from "Deductee PAN". In the last list the literal is split after \xA0, a UTF-8
    // no-break space, because the b that follows would otherwise be read as part of the hex
    // escape.
    const std::vector<std::pair<std::string, std::string>> dialects{
        {"comma, LF", "PAN,Name,Status\nAAAPA1111A,Asha,Active\nBBBPB2222B,Bharat,Inoperative\n"},
        {"comma, CR LF, BOM, no final line end",
         "\xEF\xBB\xBFPAN,Name,Status\r\nAAAPA1111A,Asha,Active\r\nBBBPB2222B,Bharat,Inoperative"},
        {"semicolon, quoted fields with the delimiter, doubled quotes and a line break",
         "\"PAN\";\"Name\";\"Status\"\r\n\"AAAPA1111A\";\"Asha \"\"A\"\"; Rao\";\"Active\"\r\n"
         "BBBPB2222B;\"Bharat\r\nTraders\";Inoperative\r\n"},
        {"tab, CR", "PAN\tName\tStatus\rAAAPA1111A\tAsha, Rao\tActive\rBBBPB2222B\tB\tInoperative\r"},
        {"title rows, headers in another order and case, extra columns",
         "PAN verification result\n\nRemarks,Company name,pan status,Deductee PAN,S.No\n"
         ",Asha Ltd,active,AAAPA1111A,1\nlate,Bharat,INOPERATIVE,BBBPB2222B,2\n"},
        {"PANs to trim and upper-case, blank rows and rows without PAN",
         "Status;PAN\n Active ;  aaapa1111a\t\n\n;\nInoperative;\xC2\xA0" "bbbpb2222b\n"
         "Total;\n"},
    };
    TempDir dir;
    for (const auto& [dialect, text] : dialects) {
        // Every dialect is written to the same path, so the expected file name is the same for all
        // of them and the content alone differs.
        write_file(dir.path / "list.csv", text);
        // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a block of its
        // own and the list is needed after it.
        PanStatusList list;
        ASSERT_NO_THROW(list = read_pan_status_list(dir.path / "list.csv")) << dialect;
        EXPECT_EQ(statuses_of(list), expected) << dialect;
        EXPECT_EQ(list.file_name, "list.csv");
        EXPECT_TRUE(list.unknown_texts.empty()) << dialect;
    }
}

// The rows fix parts of a ranking: Fine gives way to Unknown and to Inoperative, and both Unknown
// and Inoperative give way to Invalid. The worse status wins whether it comes first (Invalid, then
// Inoperative) or later (Active, then Inoperative), and a later Active does not undo it.
TEST(PanStatusCsv, APanListedTwiceTakesTheWorseStatusAndUnknownTextsAreKept) {
    TempDir dir;
    write_file(dir.path / "twice.csv",
               "PAN,Status\n"
               "AAAPA1111A,Active\nAAAPA1111A,Inoperative\nAAAPA1111A,Active\n"  // inoperative
               "BBBPB2222B,Invalid\nBBBPB2222B,Inoperative\n"                     // invalid
               "CCCPC3333C,Pending\nCCCPC3333C,Valid\n"                           // unknown
               "DDDPD4444D,Under review\nDDDPD4444D,Deleted\n"                    // invalid
               "EEEPE5555E,Awaiting\nFFFPF6666F,Pending\nGGGPG7777G,Operative\n");
    const PanStatusList list = read_pan_status_list(dir.path / "twice.csv");
    EXPECT_EQ(statuses_of(list), (Statuses{{"AAAPA1111A", PanStatus::Inoperative},
                                           {"BBBPB2222B", PanStatus::Invalid},
                                           {"CCCPC3333C", PanStatus::Unknown},
                                           {"DDDPD4444D", PanStatus::Invalid},
                                           {"EEEPE5555E", PanStatus::Unknown},
                                           {"FFFPF6666F", PanStatus::Unknown},
                                           {"GGGPG7777G", PanStatus::Fine}}));
    // Twelve rows name seven different PANs; repeats are merged, not counted.
    EXPECT_EQ(list.pan_count(), 7u);
    // The text kept belongs to the status that won: "Pending" stays although "Valid" was read
    // after it.
    EXPECT_EQ(list.pans.at("CCCPC3333C").text, "Pending");
    EXPECT_EQ(list.pans.at("AAAPA1111A").text, "Inoperative");
    // "Under review" was left for a worse status: only the texts still unknown, each once.
    EXPECT_EQ(list.unknown_texts, (std::vector<std::string>{"Pending", "Awaiting"}));
}

// The committed workbook was written by LibreOffice Calc from libreoffice_list.csv
// (soffice --headless --convert-to xlsx): a title row, a blank row, the header in the third row.
TEST(PanStatusXlsx, LibreOfficeWorkbookReadsAsItsCsv) {
    // These two files are read in place from the source tree, so the test needs no LibreOffice
    // installed.
    const auto folder = test::source_dir() / "tests" / "panlist";
    const PanStatusList book = read_pan_status_list(folder / "libreoffice_list.xlsx");
    const PanStatusList csv = read_pan_status_list(folder / "libreoffice_list.csv");
    const Statuses expected{{"AAAPA1111A", PanStatus::Invalid},
                            {"BBBPB2222B", PanStatus::Inoperative},
                            {"CCCPC3333C", PanStatus::Invalid},
                            {"DDDPD4444D", PanStatus::Unknown}};
    // Both files are held to the same literal map rather than just to each other, so a mistake
    // shared by the CSV and .xlsx paths still shows.
    EXPECT_EQ(statuses_of(book), expected);
    EXPECT_EQ(statuses_of(csv), expected);
    EXPECT_EQ(book.unknown_texts, std::vector<std::string>{"Under review"});
    EXPECT_EQ(book.file_name, "libreoffice_list.xlsx");
    EXPECT_GE(static_cast<int>(book.modified.date.year()), 2026);
}

// libxlsxwriter writes shared strings, and inline strings in its constant-memory mode.
TEST(PanStatusXlsx, LibxlsxwriterWorkbooksWithSharedAndInlineStrings) {
    TempDir dir;
    for (const bool inline_strings : {false, true}) {
        const auto path = dir.path / (inline_strings ? "inline.xlsx" : "shared.xlsx");
        lxw_workbook_options options{};
        // In constant-memory mode libxlsxwriter writes strings into the cells instead of a shared
        // table. It also flushes a row once a later one is begun, so the cells below must be
        // written row by row from the top; a cell added to an earlier row would be lost.
        options.constant_memory = inline_strings ? LXW_TRUE : LXW_FALSE;
        options.tmpdir = nullptr;
        lxw_workbook* wb = workbook_new_opt(path.string().c_str(), &options);
        lxw_worksheet* list = workbook_add_worksheet(wb, "PAN status");
        // A complete list on the second sheet. If it were read too, or instead of the first,
        // ZZZPZ9999Z would turn up among the statuses.
        lxw_worksheet* other = workbook_add_worksheet(wb, "Other");
        worksheet_write_string(list, 0, 0, "Downloaded 01-Jul-2026", nullptr);
        // The header sits in the third row, with the status column left of the PAN column and
        // empty columns between. A reader that counted the cells present instead of using their
        // references would pair the wrong columns.
        worksheet_write_string(list, 2, 2, "PAN Status", nullptr);  // C3
        worksheet_write_string(list, 2, 5, "PAN", nullptr);         // F3, columns D and E empty
        worksheet_write_number(list, 3, 0, 1, nullptr);
        worksheet_write_string(list, 3, 2, "Operative", nullptr);
        worksheet_write_string(list, 3, 5, "aaapa1111a", nullptr);
        worksheet_write_number(list, 4, 0, 2, nullptr);
        worksheet_write_string(list, 4, 2, "Inoperative", nullptr);
        worksheet_write_string(list, 4, 5, "BBBPB2222B", nullptr);
        worksheet_write_number(list, 5, 2, 12345, nullptr);  // a number as status: unknown
        worksheet_write_string(list, 5, 5, "CCCPC3333C", nullptr);
        worksheet_write_string(other, 0, 0, "PAN", nullptr);
        worksheet_write_string(other, 0, 1, "Status", nullptr);
        worksheet_write_string(other, 1, 0, "ZZZPZ9999Z", nullptr);
        worksheet_write_string(other, 1, 1, "Invalid", nullptr);
        // workbook_close writes the file and frees the workbook with its sheets, so the read must
        // come after it and the pointers must not be used again.
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
        const PanStatusList read = read_pan_status_list(path);
        EXPECT_EQ(statuses_of(read), (Statuses{{"AAAPA1111A", PanStatus::Fine},
                                               {"BBBPB2222B", PanStatus::Inoperative},
                                               {"CCCPC3333C", PanStatus::Unknown}}))
            << path;
        // A numeric cell is read as its text, so 12345 becomes an unknown status and is listed,
        // not skipped.
        EXPECT_EQ(read.unknown_texts, std::vector<std::string>{"12345"});
    }
}

// The first sheet is the workbook's first, whatever its part is called; cells are placed by
// their references (or follow the one before), phonetic runs are not text.
TEST(PanStatusXlsx, FirstSheetByWorkbookOrderAndCellsByReference) {
    TempDir dir;
    // Row 2 gives B2 = "PAN" and D2 = "Sta" + "tus". In row 3 the two cells without a reference
    // follow B3, so "x" lands in C3 and "inoperative" in D3, under Status; the "valid" in its
    // phonetic run is left out. The last row has no number of its own, and its D4 holds 1, an
    // unknown status.
    const std::string list_sheet =
        "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c><c r=\"D2\" t=\"inlineStr\"><is><r><t>Sta"
        "</t></r><r><t>tus</t></r></is></c></row>"
        "<row r=\"3\"><c r=\"B3\" t=\"s\"><v>1</v></c><c t=\"str\"><v>x</v></c>"
        "<c t=\"inlineStr\"><is><t>inoperative</t><rPh><t>valid</t></rPh></is></c></row>"
        "<row><c r=\"B4\" t=\"s\"><v>2</v></c><c r=\"D4\"><v>1</v></c></row>";
    // String 1 is split over two runs that must be joined to give aaapa1111a. String 2 has a
    // phonetic run whose "x" would spoil the PAN if it were added to the text.
    const std::string shared = "<si><t>PAN</t></si><si><r><t>aaapa</t></r><r><t>1111a</t></r>"
                               "</si><si><t>BBBPB2222B</t><rPh><t>x</t></rPh></si>";
    // The part names run against the workbook order: the first sheet is sheet9.xml and the second
    // sheet1.xml. Choosing by name would read ZZZPZ9999Z instead.
    write_zip(dir.path / "order.xlsx",
              workbook_parts({{"worksheets/sheet9.xml", list_sheet},
                              {"worksheets/sheet1.xml",
                               "<row><c t=\"inlineStr\"><is><t>PAN</t></is></c><c "
                               "t=\"inlineStr\"><is><t>Status</t></is></c></row><row><c "
                               "t=\"inlineStr\"><is><t>ZZZPZ9999Z</t></is></c></row>"}},
                             shared));
    const PanStatusList list = read_pan_status_list(dir.path / "order.xlsx");
    EXPECT_EQ(statuses_of(list), (Statuses{{"AAAPA1111A", PanStatus::Inoperative},
                                           {"BBBPB2222B", PanStatus::Unknown}}));
}

// Overwrites the little-endian 32-bit value at `at`.
void put_u32(std::string& bytes, std::size_t at, std::uint32_t value) {
    // The lowest byte goes first: 100 is stored as 64 00 00 00 in hex, and 0xFFFFFFF0 as F0 FF FF
    // FF. The caller must leave four bytes from `at` within the string.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Sets the unpacked size that the archive records for each of its parts.
std::string with_recorded_size(std::string zip, std::uint32_t size) {
    // A zip records the unpacked size twice: at offset 24 of a central directory entry (PK 01 02)
    // and at offset 22 of a local header (PK 03 04). Both are changed, so the result does not
    // depend on which one a reader looks at. `zip` is a copy, and the caller's archive stays as it
    // was.
    for (std::size_t at = zip.find("PK\x01\x02"); at != std::string::npos;
         at = zip.find("PK\x01\x02", at + 4))
        put_u32(zip, at + 24, size);
    for (std::size_t at = zip.find("PK\x03\x04"); at != std::string::npos;
         at = zip.find("PK\x03\x04", at + 4))
        put_u32(zip, at + 22, size);
    return zip;
}

TEST(PanStatusErrors, EachProblemIsNamedWithTheFile) {
    TempDir dir;
    const std::string header_row =
        "<row><c t=\"inlineStr\"><is><t>PAN</t></is></c><c t=\"inlineStr\"><is><t>Status</t>"
        "</is></c></row>";
    // A sheet that is fine in itself, used where the fault lies in the shared strings, so that the
    // message can come from nowhere else.
    const std::string good_sheet =
        header_row + "<row><c t=\"inlineStr\"><is><t>AAAPA1111A</t></is></c></row>";
    std::string many_strings;
    // One item more than the 2,000,000 allowed. Empty items suffice, because the limit counts
    // strings and not their text.
    for (int i = 0; i < 2'000'001; ++i) many_strings += "<si/>";
    std::string twenty_rows;
    // Twenty rows of filler push the real header to row 21, just past the rows searched for one.
    for (int i = 0; i < 20; ++i) twenty_rows += "Report,line\n";

    // A case is either plain `bytes` or a zip of `parts`. `message` is a fragment that the error
    // must contain, not the whole text.
    struct Case {
        std::string name, bytes;
        Parts parts;  // a zip of these parts when not empty
        std::string message;
    };
    // Literals with NULs are given their length, since a std::string made from the bare literal
    // would stop at the first NUL. The sizes pass their limits: 20,000 commas added to
    // "PAN,Status" make 20,002 fields against 16,384, and XFE is column 16,385, one past XFD.
    const std::vector<Case> cases{
        {"empty.csv", "", {}, "the PAN status list is empty"},
        {"blank.csv", "\xEF\xBB\xBF\r\n ; \r\n\r\n", {}, "the PAN status list is empty"},
        {"no_header.csv", "Name,Code\nAsha,1\n", {},
         "no header row in the PAN status list: none of its first 20 rows has a column whose "
         "header holds \"PAN\" and another whose header holds \"status\" (headers found: "
         "\"Name\", \"Code\")"},
        {"one_column.csv", "PAN Status\nAAAPA1111A Active\n", {},
         "(headers found: \"PAN Status\")"},
        {"late_header.csv", twenty_rows + "PAN,Status\nAAAPA1111A,Active\n", {},
         "(headers found: \"Report\", \"line\")"},
        {"header_only.csv", "PAN;Status;Name\r\n;;\r\n", {},
         "the PAN status list has no PANs below its header row (headers found: \"PAN\", "
         "\"Status\", \"Name\")"},
        {"old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest", {},
         "an Excel 97-2003 workbook (.xls)"},
        {"utf16.csv", std::string("\xFF\xFEP\0A\0N\0", 8), {}, "saved as UTF-16 text"},
        // Without its byte-order mark, UTF-16 reads as text with NULs, which the message shows
        // whole.
        {"utf16_without_bom.csv", std::string("N\0a\0m\0e\0,\0C\0o\0d\0e\0\n\0", 20), {},
         "(headers found: \"N\u2400a\u2400m\u2400e\u2400\", \"\u2400C\u2400o\u2400d\u2400e\u2400\")"},
        {"long_field.csv", "PAN,Status\nAAAPA1111A," + std::string(140'000, 'x') + "\n", {},
         "cannot read the PAN status list as CSV: a field is longer than a spreadsheet cell"},
        {"wide.csv", "PAN,Status" + std::string(20'000, ',') + "\n", {},
         "a row has more than 16,384 fields"},
        {"junk.xlsx", "PK\x03\x04 and then nothing of a zip", {},
         "cannot read the PAN status list as an .xlsx workbook: the file is not a zip archive"},
        {"no_workbook.xlsx", "", {{"hello.txt", "hello"}},
         "the workbook has no part xl/workbook.xml"},
        {"doctype.xlsx", "",
         workbook_parts({{"worksheets/sheet1.xml", ""}}, "<si><t>x</t></si>"),
         ""},  // replaced below: a sheet with a document type declaration
        {"broken_xml.xlsx", "", workbook_parts({{"worksheets/sheet1.xml", "<row><c></row>"}}, ""),
         "the part xl/worksheets/sheet1.xml is not well-formed XML (line 1: mismatched tag)"},
        {"many_strings.xlsx", "", workbook_parts({{"worksheets/sheet1.xml", good_sheet}}, many_strings),
         "the part xl/sharedStrings.xml has more than 2,000,000 shared strings"},
        {"long_string.xlsx", "",
         workbook_parts({{"worksheets/sheet1.xml", good_sheet}},
                        "<si><t>" + std::string(140'000, 'y') + "</t></si>"),
         "the part xl/sharedStrings.xml has a text longer than a cell can hold"},
        {"far_column.xlsx", "",
         workbook_parts({{"worksheets/sheet1.xml", "<row><c r=\"XFE1\"><v>1</v></c></row>"}}, ""),
         "the part xl/worksheets/sheet1.xml has a cell beyond column XFD"},
        {"bad_index.xlsx", "",
         workbook_parts({{"worksheets/sheet1.xml", "<row><c t=\"s\"><v>7</v></c></row>"}},
                        "<si><t>a</t></si>"),
         "refers to shared string \"7\", of 1"},
    };
    // Taken by value, because the document type case is changed before it is used and `cases` is
    // const.
    for (Case c : cases) {
        const auto path = dir.path / c.name;
        if (c.name == "doctype.xlsx") {
            // The declaration must stand before the root element, so it is put in front of the
            // finished sheet XML. The message is set here too: an empty one would be found in any
            // text and the case would prove nothing.
            c.parts[0].second = "<!DOCTYPE worksheet [<!ENTITY a \"aaaa\">]>" + c.parts[0].second;
            c.message = "the part xl/worksheets/sheet1.xml holds a document type declaration";
        }
        if (c.parts.empty()) {
            write_file(path, c.bytes);
        } else {
            write_zip(path, c.parts);
        }
        const std::string message = error_of(path);
        // rfind with position 0 can match only at the start, so this checks that the message opens
        // with the file's path.
        EXPECT_EQ(message.rfind(utf8_of_path(path) + ": ", 0), 0u) << c.name << ": " << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    }
    EXPECT_NE(error_of(dir.path / "missing.csv").find("missing.csv: cannot read the PAN status list: "),
              std::string::npos);
    EXPECT_NE(error_of(dir.path).find(": is a folder, not a PAN status list"), std::string::npos);
}

// A workbook whose shared string is used by a row's cells again and again.
Parts repeated_string_workbook(std::size_t string_bytes, std::size_t rows, std::size_t cells) {
    std::string sheet =
        "<row><c t=\"inlineStr\"><is><t>PAN</t></is></c><c t=\"inlineStr\"><is><t>Status</t>"
        "</is></c></row>";
    std::string repeated;
    for (std::size_t i = 0; i < cells; ++i) repeated += "<c t=\"s\"><v>0</v></c>";
    for (std::size_t r = 0; r < rows; ++r)
        sheet += "<row><c t=\"inlineStr\"><is><t>AAAPA1111A</t></is></c>" + repeated + "</row>";
    return workbook_parts({{"worksheets/sheet1.xml", sheet}},
                          "<si><t>" + std::string(string_bytes, 'y') + "</t></si>");
}

// A small workbook whose cells refer to one long shared string over and over: the references
// are read as references, so the limits on a row's and a sheet's text stop it, not memory.
TEST(PanStatusErrors, RepeatedSharedStringsMeetTheTextLimitsWithoutCopies) {
    TempDir dir;
    const auto row_path = dir.path / "wide_row.xlsx", sheet_path = dir.path / "many_rows.xlsx";
    // 128,000 characters in 20,000 cells make 2.56 billion. The 16 MB limit is passed after some
    // 130 cells, long before the row runs beyond column XFD, so it is the row limit that is
    // reported.
    write_zip(row_path, repeated_string_workbook(128'000, 1, 20'000));  // 2.5 GB in one row
    // 100 cells of 100,000 characters are 10 MB, under the limit for a row, but 110 such rows are
    // 1.1 billion characters, just over the 1 GB for a sheet.
    write_zip(sheet_path, repeated_string_workbook(100'000, 110, 100));  // 10 MB a row
    // Confirms the premise: a file under 8,000 bytes stands for gigabytes of text, so its size on
    // disk gives no warning.
    EXPECT_LT(std::filesystem::file_size(row_path), 8'000u);
    const std::string wanted = utf8_of_path(row_path) +
                               ": cannot read the PAN status list as an .xlsx workbook: the part "
                               "xl/worksheets/sheet1.xml has a row of more than 16 MB of text, "
                               "more than a list of PANs can need";
    // Returns 0 or 1 rather than a bool because the outcome comes back from the child process as a
    // number, with 0 for success.
    const auto fails_as_wanted = [&] { return error_of(row_path) == wanted ? 0 : 1; };
    // Stays false on Windows and under AddressSanitizer, whose own memory needs do not fit such a
    // limit. The message is then checked in this process without one.
    bool within_memory_limit = false;
#ifndef _WIN32
    // Within 256 MB of memory (copies of the string per cell took 8 GB).
    if (!test::ADDRESS_SANITIZER) {
        // The limit is 256 << 20 = 268,435,456 bytes and holds in a child process, so the test
        // program keeps its own memory. IN_CHILD_THREW tells an exception that escaped error_of
        // from a message that differs.
        const int read = test::in_child_with_memory_room(std::size_t{256} << 20, fails_as_wanted);
        EXPECT_EQ(read, 0) << (read == test::IN_CHILD_THREW ? "out of memory" : error_of(row_path));
        within_memory_limit = true;
    }
#endif
    if (!within_memory_limit) {
        EXPECT_EQ(fails_as_wanted(), 0) << error_of(row_path);
    }
    EXPECT_NE(error_of(sheet_path).find(utf8_of_path(sheet_path) + ": cannot read the PAN status "
                                        "list as an .xlsx workbook: the part "
                                        "xl/worksheets/sheet1.xml has more than 1 GB of text in "
                                        "its rows"),
              std::string::npos)
        << error_of(sheet_path);
}

// A zip bomb: the archive records a part far larger than any list, or a size its data exceeds.
TEST(PanStatusErrors, ZipBombsAreRefusedByTheirSize) {
    TempDir dir;
    const auto path = dir.path / "bomb.xlsx";
    // A megabyte of spaces packs into very little, so the archive stays small. Its recorded sizes
    // are still true at this point; the two variants below are both made from this one copy.
    write_zip(path, workbook_parts({{"worksheets/sheet1.xml", std::string(1 << 20, ' ')}}, ""));
    const std::string zip = test::read_file(path);
    // 0xFFFFFFF0 is almost 4 GB, yet below 0xFFFFFFFF, which zip64 reserves to mean that the size
    // stands elsewhere. The refusal has to come from the recorded size, since the data itself is
    // small.
    write_file(path, with_recorded_size(zip, 0xFFFFFFF0u));
    EXPECT_NE(error_of(path).find("would unpack to more than 256 MB"), std::string::npos)
        << error_of(path);
    // The opposite lie: 100 bytes passes the size limit, but the parts unpack to more than that.
    // The reader must notice the mismatch instead of trusting the record or cutting the text
    // short.
    write_file(path, with_recorded_size(zip, 100));
    EXPECT_NE(error_of(path).find("is damaged"), std::string::npos) << error_of(path);
}

}  // namespace
}  // namespace corvantis

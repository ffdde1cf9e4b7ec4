// Reading eTDS statement text: line endings, value forms, problems, Latin-1 text, failures.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/latin1.hpp"
#include "statement/parse_file.hpp"
#include "statement/value_forms.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using namespace std::chrono;
using test::bh;
using test::cd;
using test::dd;
using test::fh;

// Builds statements in memory, reads them with parse_text, parse_file or read_batch_header, and
// compares the challans, deductee rows and problems that come out. join turns records into text,
// ending every line, the last included, with the given line ending; small_statement supplies a
// ready input that several tests share. The ValueForms and Latin1Text tests call the converters
// directly, without a statement around them.
std::string join(const std::vector<test::Line>& lines, const std::string& eol) {
    std::string out;
    for (const test::Line& l : lines) out += l.text() + eol;
    return out;
}

// The first challan has two rows and the second none, so a challan without rows is covered too.
// The first PAN is in small letters to show the upper-casing. Tests rely on these counts and
// values, so a change here reaches several of them.
std::vector<test::Line> small_statement() {
    return {fh(),
            bh("2"),
            cd(1, 2, "300.00"),
            dd(1, "abcpe1234f", "Asha Rao", "1027", "05052026", "1000", "100"),
            dd(2, "ZQXPA1003M", "B", "1009", "06052026", "2000", "200"),
            cd(2, 0, "0")};
}

TEST(Reader, LineEndingsGiveTheSameRecords) {
    const auto lines = small_statement();
    for (const std::string eol : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : eol == "\r" ? "CR" : "CRLF");
        StatementRecords r = parse_text(join(lines, eol));
        // ASSERT rather than EXPECT: the lines below index into these lists and must not run when
        // they are too short.
        ASSERT_EQ(r.challans.size(), 2u);
        ASSERT_EQ(r.all_dd.size(), 2u);
        EXPECT_EQ(r.challans[0].dd.size(), 2u);
        EXPECT_EQ(r.challans[1].dd.size(), 0u);
        EXPECT_EQ(r.all_dd[0].pan(), "ABCPE1234F");  // upper-cased
        EXPECT_EQ(r.all_dd[1].amount, 2000);
        // cd is the challan's number, counted from 1, not its place in the list: this row sits in
        // challans[0].
        EXPECT_EQ(r.all_dd[1].cd, 1);
        EXPECT_EQ(r.all_dd[1].pay_date, Date{2026y / May / 6});
        EXPECT_TRUE(r.problems.empty());
    }
}

TEST(Reader, LineEndsAreFoundWhereverTheyFallInTheText) {
    // Line ends are searched for sixteen bytes at a time: blank lines of every length up to two
    // blocks before each line put the ends at every offset within a block.
    const auto lines = small_statement();
    for (const std::string eol : {"\n", "\r\n", "\r"}) {
        for (std::size_t pad = 0; pad <= 33; ++pad) {
            SCOPED_TRACE((eol == "\n" ? "LF" : eol == "\r" ? "CR" : "CRLF") + std::string(", pad ") +
                         std::to_string(pad));
            std::string text;
            for (const auto& line : lines) text += std::string(pad, ' ') + eol + line.text() + eol;
            const StatementRecords r = parse_text(text);
            ASSERT_EQ(r.challans.size(), 2u);
            ASSERT_EQ(r.all_dd.size(), 2u);
            EXPECT_EQ(r.all_dd[0].file_line, 8u);  // after FH, BH, CD and a blank line before each
            EXPECT_EQ(r.all_dd[1].file_line, 10u);
            EXPECT_EQ(r.all_dd[1].amount, 2000);
            EXPECT_TRUE(r.problems.empty());
        }
    }
}

TEST(Reader, BlankLinesAreIgnoredAndBadLinesBecomeProblems) {
    const std::string long_text(80, 'x');
    std::string text = "  \n" + fh().text() + "\n\t \n" + bh().text() + "\n" + long_text + "\n" +
                       dd(1, "ZQXPA1003M", "A", "1027", "", "1", "1").set(0, "5").text() + "\n" +
                       "9^ZZ^whatever\n" + cd(1, 0, "0").text() + "\n \xA0\n";
    StatementRecords r = parse_text(text);
    ASSERT_EQ(r.problems.size(), 2u);
    EXPECT_EQ(r.problems[0], "Unreadable line: " + std::string(60, 'x'));
    EXPECT_EQ(r.problems[1], "Line 5: deductee row before any challan");
    EXPECT_TRUE(r.all_dd.empty());
    EXPECT_EQ(r.challans.size(), 1u);
}

#ifndef _WIN32
// Room for the rows is made by the lines that hold text: a statement followed by 30 MB of blank
// lines reads, within 512 MB of memory, the same rows as without them (room for a row per line
// break would take over 1 GB).
TEST(Reader, BlankLinesTakeNoRoomForRows) {
    if (test::ADDRESS_SANITIZER) GTEST_SKIP() << "a limit on address space cannot hold the shadow";
    const test::TempDir dir;
    const std::string text = join(small_statement(), "\r\n");
    std::string padded = text;
    for (int i = 0; i < 15'000'000; ++i) padded += "\r\n";
    test::write_file(dir.path / "padded.txt", padded);
    const StatementRecords plain = parse_text(text);
    const int read = test::in_child_with_memory_room(std::size_t{512} << 20, [&] {
        const StatementRecords r = parse_file(dir.path / "padded.txt");
        if (r.all_dd.size() != plain.all_dd.size() || r.challans.size() != plain.challans.size())
            return 2;
        for (std::size_t i = 0; i < r.all_dd.size(); ++i)
            if (r.all_dd[i].amount != plain.all_dd[i].amount ||
                r.all_dd[i].file_line != plain.all_dd[i].file_line)
                return 3;
        if (!r.problems.empty()) return 4;
        // In memory, the same: room for the lines with text at most.
        return parse_text(padded).all_dd.capacity() <= small_statement().size() ? 0 : 5;
    });
    EXPECT_EQ(read, 0) << (read == test::IN_CHILD_THREW ? "the reading ran out of memory" : "");
}
#endif

// Both headers are needed: an empty text, records without headers, and either header alone all
// fail with the same message.
TEST(Reader, FileWithoutHeadersFails) {
    for (const std::string& text :
         {std::string(), join({cd(1, 1, "1"), dd(1, "A", "B", "1027", "", "1", "1")}, "\n"),
          join({fh()}, "\n"), join({bh()}, "\n")}) {
        try {
            parse_text(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), NOT_A_STATEMENT);
        }
    }
}

TEST(Reader, FilesThatCannotBeReadFailWithTheSystemsReason) {
    test::TempDir dir;
    EXPECT_THROW(parse_file(dir.path / "missing.txt"), std::exception);
    // On Linux a folder may open like a file and fail only when it is read, so this case is
    // checked apart from the missing file.
    try {
        parse_file(dir.path);
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("folder"), std::string::npos) << e.what();
    }
    test::write_file(dir.path / "s.txt", join(small_statement(), "\r\n"));
    EXPECT_EQ(parse_file(dir.path / "s.txt").all_dd.size(), 2u);
}

TEST(Reader, LaterHeadersReplaceEarlierOnesAndLatin1BytesNeverFail) {
    std::string all_bytes;
    // Gives 252 bytes: 1 to 255 without the caret and the two line-end characters, which would
    // split the field or the line. The counter is an int because a char could not count up to 256.
    for (int c = 1; c < 256; ++c)
        if (c != '^' && c != '\n' && c != '\r') all_bytes += static_cast<char>(c);
    StatementRecords r = parse_text(join({fh(), bh("1", "140"), bh("1", "144"), cd(1, 1, "1"),
                                          dd(1, "ZQXPA1003M", all_bytes, "1027", "", "1", "1")},
                                         "\n"));
    EXPECT_EQ(field(*r.bh, 4), "144");
    ASSERT_EQ(r.all_dd.size(), 1u);
    // The name is well-formed UTF-8 if valid_utf8 hands it back unchanged.
    EXPECT_EQ(valid_utf8(r.all_dd[0].name()), std::string(r.all_dd[0].name()));
}

// The batch header alone, as a run by tax year reads it first: the one the whole reading takes.
TEST(Reader, BatchHeaderAloneIsTheOneTheWholeReadingTakes) {
    test::TempDir dir;
    // Each call writes over the same s.txt, so a result always belongs to the text just passed in.
    const auto header_of = [&](const std::string& text) {
        test::write_file(dir.path / "s.txt", text);
        return read_batch_header(dir.path / "s.txt");
    };
    for (const std::string eol : {"\n", "\r\n", "\r"}) {
        const auto bh_read = header_of(join(small_statement(), eol));
        ASSERT_TRUE(bh_read.has_value());
        EXPECT_EQ(bh_read->fields, parse_text(join(small_statement(), eol)).bh->fields);
    }
    // The second batch header comes after a challan, so reading cannot stop at the first header or
    // at the first record that follows it.
    const std::string two = join({fh(), bh("1", "140"), cd(1, 0, "0"), bh("1", "144")}, "\n");
    ASSERT_TRUE(header_of(two).has_value());
    EXPECT_EQ(field(*header_of(two), 4), "144");
    // None where the whole reading fails or finds no batch header.
    EXPECT_FALSE(header_of("").has_value());
    EXPECT_FALSE(header_of(join({fh(), cd(1, 0, "0")}, "\n")).has_value());
    EXPECT_FALSE(header_of("no carets at all\n\x01\xFF\n").has_value());
    // A missing file or a folder gives no header here, where parse_file throws.
    EXPECT_FALSE(read_batch_header(dir.path / "missing.txt").has_value());
    EXPECT_FALSE(read_batch_header(dir.path).has_value());
}

TEST(Reader, EveryRowTextIsKeptWhetherCopiedOrConverted) {
    // A row of plain upper-case ASCII is copied as it is; one small letter or Latin-1 byte in any
    // of its texts sends the whole row through conversion. Both must give the same texts.
    for (const bool convert : {false, true}) {
        SCOPED_TRACE(convert ? "converted" : "copied");
        test::Line row = dd(1, "ZQXPA1003M", convert ? "Jos\xE9 Rao" : "JOSE RAO", "1027",
                            "05052026", "1000", "100");
        // These positions are the ones read back below: 26 as ded_raw, 29 as rate_flag, 31 as
        // remark and 32 as cert. The spaces around the date must be trimmed on both routes.
        row.set(26, " 06052026 ").set(29, convert ? "b" : "B").set(31, "A").set(32, "CERT9");
        StatementRecords r = parse_text(join({fh(), bh("1"), cd(1, 1, "100"), row}, "\n"));
        ASSERT_EQ(r.all_dd.size(), 1u);
        const DeducteeRow& d = r.all_dd[0];
        EXPECT_EQ(d.pan(), "ZQXPA1003M");
        // The name changes its encoding but keeps its small letters, while the rate flag "b" comes
        // out as "B".
        EXPECT_EQ(d.name(), convert ? "Jos\xC3\xA9 Rao" : "JOSE RAO");
        EXPECT_EQ(d.sec(), "1027");
        EXPECT_EQ(d.pay_raw(), "05052026");
        EXPECT_EQ(d.ded_raw(), "06052026");
        EXPECT_EQ(d.rate_flag(), "B");
        EXPECT_EQ(d.remark(), "A");
        EXPECT_EQ(d.cert(), "CERT9");
    }
}

TEST(Reader, ManyRowsKeepTheirOrderChallansAndTexts) {
    // Rows are read ahead in batches shared between two threads, each with a text pool of its
    // own, and put in place while the next batch is read; every row must still come out in file
    // order, under its challan, with its own texts.
    constexpr int ROWS = 70001, PER_CHALLAN = 999;
    std::vector<test::Line> lines{fh(), bh("1")};
    for (int i = 0; i < ROWS; ++i) {
        if (i % PER_CHALLAN == 0) lines.push_back(cd(i / PER_CHALLAN + 1, PER_CHALLAN, "1"));
        // Every seventh name carries a Latin-1 byte, so converted and copied rows are mixed
        // throughout.
        const std::string name = (i % 7 == 0 ? "Jos\xE9 " : "RAO ") + std::to_string(i);
        lines.push_back(dd(i % PER_CHALLAN + 1, "ZQXPA1003M", name, "1027", "05052026",
                           std::to_string(1000 + i), "1"));
    }
    const StatementRecords r = parse_text(join(lines, "\r\n"));
    ASSERT_EQ(r.all_dd.size(), static_cast<std::size_t>(ROWS));
    EXPECT_TRUE(r.problems.empty());
    for (int i = 0; i < ROWS; ++i) {
        const DeducteeRow& d = r.all_dd[static_cast<std::size_t>(i)];
        const std::string name = (i % 7 == 0 ? "Jos\xC3\xA9 " : "RAO ") + std::to_string(i);
        // ASSERT stops at the first wrong row instead of reporting up to 70,001 of them.
        ASSERT_EQ(d.name(), name) << i;
        ASSERT_EQ(d.amount, 1000 + i) << i;
        ASSERT_EQ(d.cd, i / PER_CHALLAN + 1) << i;
        ASSERT_EQ(d.file_line, static_cast<std::uint32_t>(3 + i + i / PER_CHALLAN + 1)) << i;
    }
    // Rounds up: 70 full challans hold 69,930 rows and the last 71 rows need a 71st.
    ASSERT_EQ(r.challans.size(), static_cast<std::size_t>((ROWS + PER_CHALLAN - 1) / PER_CHALLAN));
    EXPECT_EQ(r.challans[1].dd.front().name(), "RAO " + std::to_string(PER_CHALLAN));
}

TEST(Reader, RowsWithTextsOfAnyLengthAreReadWhole) {
    // 70,000 Latin-1 e-acutes are 140,000 bytes once read; the rows around stay as they were.
    const std::string huge(70000, '\xE9');
    // The small letters in the middle row's PAN and certificate must be raised even beside such a
    // long name. A length kept in 16 bits would turn 140,000 into 8,928.
    StatementRecords r = parse_text(
        join({fh(), bh("1"), cd(1, 3, "100"),
              dd(1, "ZQXPA1003M", "ASHA", "1027", "05052026", "1000", "100"),
              dd(2, "zqxpa1004n", huge, "1027", "06052026", "1000", "100").set(32, "cert9"),
              dd(3, "ZQXPA1005P", "RAVI", "194C", "07052026", "1000", "100")},
             "\n"));
    ASSERT_EQ(r.all_dd.size(), 3u);
    const DeducteeRow& big = r.all_dd[1];
    std::string name;
    for (int i = 0; i < 70000; ++i) name += "\u00E9";
    EXPECT_EQ(big.name(), name);
    EXPECT_EQ(big.pan(), "ZQXPA1004N");
    EXPECT_EQ(big.sec(), "1027");
    EXPECT_EQ(big.pay_raw(), "06052026");
    EXPECT_EQ(big.cert(), "CERT9");
    EXPECT_EQ(big.amount, 1000);
    EXPECT_EQ(r.all_dd[0].name(), "ASHA");
    EXPECT_EQ(r.all_dd[2].name(), "RAVI");
    EXPECT_EQ(r.all_dd[2].sec(), "194C");
}

TEST(ValueForms, PlainAmountsReadAsTheGeneralNumberParserReadsThem) {
    // The usual amount ("12345.67") is read by a short path; it must give the very same double
    // as the general parser, to the last bit, whatever the digits and the point's place.
    std::uint64_t seed = 12345;
    // The fixed seed makes every run test the same texts, and unsigned arithmetic wraps by
    // definition, so the multiplication may overflow.
    const auto next = [&] { return seed = seed * 6364136223846793005ULL + 1442695040888963407ULL; };
    for (int i = 0; i < 200000; ++i) {
        // Up to 15 digits, because every whole number of that length is held exactly by a double.
        const std::size_t digits = 1 + next() % 15;
        // The point before digit `point`, after the last when it equals `digits`, or none.
        const std::size_t point = next() % 4 != 0 ? next() % (digits + 1) : digits + 1;
        std::string text;
        // The loop runs one step past the last digit so that a point can follow it. With digits
        // 123, point 0 gives ".123", 3 gives "123." and 4 is never reached, so no point is
        // written.
        for (std::size_t k = 0; k <= digits; ++k) {
            if (k == point) text += '.';
            // The low bits of such a generator repeat after a few steps, so the digit is taken
            // from the high ones.
            if (k < digits) text += static_cast<char>('0' + (next() >> 33) % 10);
        }
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(num(text), expected) << text;
    }
}

struct NumberCase {
    const char* text;
    double value;
};

TEST(ValueForms, Numbers) {
    const NumberCase cases[] = {
        {"1234.50", 1234.5}, {"  1234.50 ", 1234.5},
        {"1,234.00", 0},     {"", 0},
        {"-12", -12},        {"+3.5", 3.5},
        {"1e3", 1000},       {"1.5E-1", 0.15},
        {".5", 0.5},         {"5.", 5},
        {"abc", 0},          {"12abc", 0},
        {"nan", 0},          {"inf", 0},
        {"-Infinity", 0},    {"1e400", 0},
        {"0x10", 0},         {"1 000", 0},
        {"e5", 0},           {".", 0},
    };
    // Text that is not wholly a number gives 0, never the part that could be read: "12abc" is 0,
    // not 12. Thousands separators and values too large for a double, such as 1e400, give 0 as
    // well.
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(num(c.text), c.value);
    }
    EXPECT_EQ(whole("12.9"), 12);
    // The fraction is dropped towards zero; rounding down would give -13.
    EXPECT_EQ(whole("-12.9"), -12);
}

struct DateCase {
    const char* text;
    OptDate date;
};

TEST(ValueForms, Dates) {
    const DateCase cases[] = {
        {"01042026", Date{2026y / April / 1}},
        {" 29022028 ", Date{2028y / February / 29}},
        {"31022026", std::nullopt},
        {"29022027", std::nullopt},
        {"0104202", std::nullopt},
        {"010420261", std::nullopt},
        {"01-04-2026", std::nullopt},
        {"", std::nullopt},
        {"00042026", std::nullopt},
        {"01132026", std::nullopt},
        {"0104202a", std::nullopt},
    };
    // Day, month and year must be exactly eight digits once outer spaces are gone, and the day
    // must exist: 29 February passes in 2028, a leap year, but not in 2027.
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(d8(c.text), c.date);
    }
}

TEST(Latin1Text, TrimsEveryUnicodeSpaceAndUpperCasesByUnicodeRules) {
    // The control characters 1C to 1F count as spaces here too; the space inside the text stays.
    EXPECT_EQ(trim_latin1("\xA0\x85\x1C\x1D\x1E\x1F\t\v\f ab c \xA0"), "ab c");
    // The literal is split because a hex escape takes every hex digit after it, and the "e" would
    // become part of \xDF. Sharp s grows to two letters, and the capitals of \xFF and \xB5 lie
    // outside Latin-1, so upper-casing cannot be done byte for byte in place.
    EXPECT_EQ(latin1_upper_to_utf8("stra\xDF"
                                   "e \xE9t\xE9 \xFF \xB5"),
              "STRASSE \xC3\x89T\xC3\x89 \xC5\xB8 \xCE\x9C");
    EXPECT_EQ(latin1_to_utf8("Jos\xE9"), "Jos\xC3\xA9");
    EXPECT_EQ(upper_utf8("jos\xC3\xA9 stra\xC3\x9F"
                         "e"),
              "JOS\xC3\x89 STRASSE");
    // In UTF-8 these spaces take two bytes each, and both must go: a lone \xC2 left behind would
    // be broken text.
    EXPECT_EQ(trim_utf8("\xC2\xA0 x \xC2\x85"), "x");
}

}  // namespace
}  // namespace corvantis

// Deductor type against the deductor's PAN, the section table, unrelated names for one PAN and
// identical rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.hpp"
#include "forecast/engine_values.hpp"
#include "forecast/name_tokens.hpp"
#include "forecast/identity_checks.hpp"
#include "forecast/text_format.hpp"
#include "settings/default_config.hpp"
#include "statement/parse_file.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::bh;
using test::cd;
using test::dd;
using test::fh;
using test::Line;

// Runs small made-up statements through the forecast and compares the identity warnings with their
// full expected texts. row and one_challan build the statement, and forecast_text takes it through
// the whole run; identity_only stops after the identity step, where a test needs the facts it
// returns or settings that later steps would refuse. warnings_in then turns the warnings of chosen
// areas into lines of text in recorded order. An expectation therefore fixes severity, wording and
// order together, and a changed message has to be changed here as well.
constexpr std::size_t DEDUCTOR_PAN = 14, DEDUCTOR_TYPE_FIELD = 31;

// One challan holding `rows`; rows keep the serials they were built with.
std::string one_challan(const std::vector<Line>& rows, Line batch = bh()) {
    // The challan declares as many rows as it is given, so the count agrees with the rows that
    // follow. An empty list is allowed and gives a challan without rows.
    std::vector<Line> lines{fh(), batch, cd(1, static_cast<int>(rows.size()), "0")};
    lines.insert(lines.end(), rows.begin(), rows.end());
    return test::statement(lines);
}

// Puts the fields that tests vary most first and supplies the rest; the pay date comes last here
// but goes before the amount in dd. By default 6000 is deducted on 60000, which is 10%.
Line row(int no, const std::string& pan, const std::string& name, const std::string& sec = "1009",
         const std::string& amount = "60000", const std::string& tds = "6000",
         const std::string& pay_date = "15052026") {
    return dd(no, pan, name, sec, pay_date, amount, tds);
}

// A reference holds a number, a text or neither. get_if gives null for an alternative that is not
// held, so a warning about no particular row ends in an empty text.
std::string ref_text(const WarningRef& ref) {
    if (const double* n = std::get_if<double>(&ref)) return fmt_whole(*n);
    if (const std::string* s = std::get_if<std::string>(&ref)) return *s;
    return "";
}

// Every warning of the given areas, in recorded order, as one line of its eight fields.
std::vector<std::string> warnings_in(const Result& result, std::vector<std::string_view> areas) {
    std::vector<std::string> out;
    for (const WarningRow& w : result.warnings) {
        // Filtering keeps the recorded order, which several tests depend on.
        if (std::find(areas.begin(), areas.end(), w.area) == areas.end()) continue;
        // The order is severity, area, challan, row, PAN, name, issue and action, with empty
        // fields kept: a warning about the whole statement reads Medium|Deductor|||PAN and so on.
        // Names may themselves contain a bar, so only the leading fields can be found again by
        // counting bars.
        out.push_back(std::string(severity_name(w.severity)) + "|" + std::string(w.area) + "|" +
                      ref_text(w.cd) + "|" + ref_text(w.dd) + "|" + std::string(w.pan) + "|" +
                      std::string(w.name) + "|" + w.issue + "|" + std::string(w.action));
    }
    return out;
}

// The identity step alone, for what the row pass would stop at (unusable rates) and for the
// facts it hands to the challan pass.
struct IdentityOutcome {
    // What the step returns for later use, as opposed to the warnings it writes into the result.
    DeductorFacts facts;
    Result result;
};
// Parses the text, works out the engine values for a fixed day and calls identity_checks without
// the row and challan passes. The returned outcome stays usable after the parsed records are gone.
IdentityOutcome identity_only(const std::string& text, const Settings& settings) {
    const StatementRecords records = parse_text(text);
    IdentityOutcome out;
    const EngineValues values =
        engine_values(records, settings, Date{std::chrono::year{2026} / 7 / 20}, nullptr);
    out.facts = identity_checks(records, settings, values.is_27q, out.result);
    // Warnings may refer into the text of the parsed records, which end with this function. The
    // result has to take hold of that text before it is returned, or those references would
    // dangle.
    out.result.hold(records.text);
    return out;
}

TEST(NameTokens, WordsThatCount) {
    // Words come back in capitals, sorted and without repeats, so kumar-kumar/2024 gives 2024 and
    // KUMAR once. Titles, company forms and single letters do not count, which can leave a name
    // with no words at all.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"Ram Kumar", {"KUMAR", "RAM"}},
        {"M/S. ABC Traders Pvt. Ltd.", {"ABC", "TRADERS"}},
        {"SHRI R. K. SHARMA & CO", {"SHARMA"}},
        {"kumar-kumar/2024", {"2024", "KUMAR"}},
        {"THE INDIA COMPANY LIMITED OF AND", {}},
        {"MR X", {}},
        {"", {}},
        {"straße", {"STRASSE"}},          // the sharp s upper-cases to SS inside the word
        {"JOSÉ ÉMILE", {"JOS", "MILE"}},  // accented letters separate words
        {"Dr. Mrs. Smt. Ms. Sri Private Llp", {}},
    };
    for (const auto& [name, words] : cases) EXPECT_EQ(name_tokens(name), words) << name;
}

TEST(DeductorType, AgainstThePanCategory) {
    // The fourth character of the PAN gives the category, C for a company here. The other PANs in
    // the table differ from this one mainly in that letter.
    const std::string company = "ZQXCB1012B";
    // Builds the expected message from its four varying parts. A type that the table does not know
    // is named with a question mark.
    auto issue = [](std::string type, std::string type_name, std::string category,
                    std::string expected) {
        return "Deductor type '" + type + "' (" + type_name +
               ") does not match the deductor PAN category (" + category + "; expected type " +
               expected + "). The JR compares type per statement with the TAN master";
    };
    struct Case {
        std::string pan, type, issue;  // issue empty: no warning
    } cases[] = {
        {company, "K", ""},
        {company, "k", ""},
        {company, " M ", ""},
        {company, "KM", ""},
        {company, "Q", issue("Q", "Individual/HUF", "Company", "K / M")},
        {company, "MK", issue("MK", "?", "Company", "K / M")},
        {company, "X", issue("X", "?", "Company", "K / M")},
        {company, "", ""},
        {"ZQXAB1012B", "PT", ""},
        {"ZQXAB1012B", "T", ""},
        {"ZQXAB1012B", "K", issue("K", "Company", "AOP", "P / T")},
        {"zqxpb1012b", "s", issue("S", "State Government", "Individual", "Q")},
        {"ZQXHB1012B", "A", issue("A", "Central Government", "HUF", "Q")},
        {"ZQXJB1012B", "B", issue("B", "BOI", "Artificial juridical person", "J")},
        {"ZQXGB1012B", "K", ""},  // Government PAN: no type fits or fails
        {"ZQXLB1012B", "Q", ""},
        {"ZQXDB1012B", "Q", ""},  // no such category: not well formed
        {"ZQXCB1012", "Q", ""},
    };
    // Each type is written into an otherwise ordinary statement with one valid row, so the outcome
    // depends on the deductor's PAN and type alone. Case and surrounding blanks must not matter: k
    // and M with blanks pass for a company. An empty type is not compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan + " " + c.type);
        Line batch = bh();
        batch.set(DEDUCTOR_PAN, c.pan).set(DEDUCTOR_TYPE_FIELD, c.type);
        const Result result = test::forecast_text(one_challan({row(1, "ABCPK1234F", "A")}, batch));
        const auto warnings = warnings_in(result, {"Deductor"});
        // An empty issue means that the Deductor area stays silent altogether, and there is then
        // no line to compare.
        if (c.issue.empty()) {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        std::string pan = c.pan;
        // The warning shows the PAN in capitals even if the file has small letters, so the
        // expected text is converted too. toupper is undefined for negative values, hence the step
        // through unsigned char.
        for (char& ch : pan) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(warnings[0], "Medium|Deductor|||" + pan + "|Test Traders Pvt Ltd|" + c.issue +
                                   "|Confirm the deductor category with the TAN master and "
                                   "correct the statement");
    }
}

TEST(DeductorFacts, GovernmentAndBookEntryCodes) {
    // The statement's type and the settings lists are both trimmed and put in capitals before they
    // are compared: type x matches an entry of x with blanks around it, and t followed by a tab
    // becomes T. A missing type is never a government one here, and empty lists in the settings
    // replace the built-in ones.
    struct Case {
        std::string type, patch;
        bool is_govt;
        std::vector<std::string> book_entry;
    } cases[] = {
        {"s", "{}", true, {"B", "T", "Y"}},
        {"A", "{}", true, {"B", "T", "Y"}},
        {"", "{}", false, {"B", "T", "Y"}},
        {"K", "{}", false, {"B", "T", "Y"}},
        {"x",
         R"({"government_deductor_types": [" x "], "book_entry_mode_values": [" b", "t\t"]})",
         true,
         {"B", "T"}},
        {"", R"({"government_deductor_types": [], "book_entry_mode_values": []})", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " " + c.patch);
        Line batch = bh();
        batch.set(DEDUCTOR_TYPE_FIELD, c.type);
        // No rows are needed, since both facts follow from the batch header and the settings.
        const auto out = identity_only(one_challan({}, batch), test::settings_with(c.patch));
        EXPECT_EQ(out.facts.is_govt, c.is_govt);
        EXPECT_EQ(out.facts.book_entry_modes, c.book_entry);
    }
}

TEST(SectionTable, MissingAndUnconfirmedCodesInCharacterCodeOrder) {
    // 1009 is in the table and confirmed, so it gives nothing, and 1005 is used twice but reported
    // once.
    const Result result = test::forecast_text(one_challan({
        row(1, "ABCPK1234F", "A", "1009"),
        row(2, "ABCPK1234F", "A", "999"),
        row(3, "ABCPK1234F", "A", "1005"),
        row(4, "ABCPK1234F", "A", ""),
        row(5, "ABCPK1234F", "A", "1028"),
        row(6, "ABCPK1234F", "A", "1005"),
    }));
    // Codes are ordered as texts, not as numbers: the empty code comes first and 999 last, because
    // 9 sorts after 1. The empty code leaves a double blank in its message.
    EXPECT_EQ(warnings_in(result, {"Section master"}),
              (std::vector<std::string>{
                  "Medium|Section master|||||Section  not in config - its rows were not "
                  "rate-checked|Add  to corvantis_config.json",
                  "Info|Section master|||||Section 1005 checked at 2.0% - rate not yet confirmed "
                  "by a TRACES JR|Confirm and set confirmed=true in corvantis_config.json",
                  "Info|Section master|||||Section 1028 checked at 10.0% - rate not yet "
                  "confirmed by a TRACES JR|Confirm and set confirmed=true in "
                  "corvantis_config.json",
                  "Medium|Section master|||||Section 999 not in config - its rows were not "
                  "rate-checked|Add 999 to corvantis_config.json",
              }));
}

TEST(SectionTable, BuiltInCodesFromTheActsTableAreUnconfirmed) {
    // The codes are given in falling order, so the rising order of the warnings cannot come from
    // the order of the rows.
    const Result result = test::forecast_text(one_challan({
        row(1, "ABCPK1234F", "A", "1026"),
        row(2, "ABCPK1234F", "A", "1020"),
        row(3, "ABCPK1234F", "A", "1011"),
        row(4, "ABCPK1234F", "A", "1008"),
        row(5, "ABCPK1234F", "A", "1006"),
    }));
    // Built-in rates are held with a decimal part and are shown that way, as 2.0 and not 2.
    const std::pair<std::string, std::string> code_rates[] = {
        {"1006", "2.0"}, {"1008", "2.0"}, {"1011", "10.0"}, {"1020", "10.0"}, {"1026", "2.0"}};
    std::vector<std::string> expected;
    for (const auto& [code, rate] : code_rates)
        expected.push_back("Info|Section master|||||Section " + code + " checked at " + rate +
                           "% - rate not yet confirmed by a TRACES JR|Confirm and set "
                           "confirmed=true in corvantis_config.json");
    EXPECT_EQ(warnings_in(result, {"Section master"}), expected);
}

TEST(SectionTable, CodesOfTheOtherFormAfterTheCodesOwnWarning) {
    // The two messages end just before the form number, which each expected line adds. That way
    // the number can differ from the one in the file.
    const std::string to_residents =
        " is a Form 140 payment code (payments to residents) but this statement is Form ";
    const std::string to_non_residents =
        " is a Form 144 payment code (payments to non-residents) but this statement is Form ";
    const std::string check = "|Check the section code of its rows before filing";
    const std::string unconfirmed =
        "% - rate not yet confirmed by a TRACES JR|Confirm and set confirmed=true in "
        "corvantis_config.json";
    // A code can be reported twice: 1039 under Form 140 is first missing from the settings and
    // then belongs to the other form, and these two lines stay together before the next code. 1058
    // and 1067 raise nothing under either form. 10450 and 104 pass quietly, which shows that whole
    // codes are compared and not their beginnings.
    struct Case {
        std::string form;
        std::vector<std::string> codes, warnings;
    } cases[] = {
        {"140",
         {"1045", "1026", "1057", "1039", "1038", "1058", "1067", "1004", "1068", "10450", "104"},
         {"Info|Section master|||||Section 1026 checked at 2.0" + unconfirmed,
          "Medium|Section master|||||Section 1039 not in config - its rows were not "
          "rate-checked|Add 1039 to corvantis_config.json",
          "Medium|Section master|||||Section 1039" + to_non_residents + "140" + check,
          "Medium|Section master|||||Section 1045" + to_non_residents + "140" + check,
          "Medium|Section master|||||Section 1057" + to_non_residents + "140" + check}},
        {"144", {"1026", "1057", "1005", "1038", "1039", "1058", "1067"},
         {"Info|Section master|||||Section 1005 checked at 2.0" + unconfirmed,
          "Medium|Section master|||||Section 1005" + to_residents + "144" + check,
          "Info|Section master|||||Section 1026 checked at 2.0" + unconfirmed,
          "Medium|Section master|||||Section 1026" + to_residents + "144" + check,
          "Medium|Section master|||||Section 1038" + to_residents + "144" + check,
          "Medium|Section master|||||Section 1039 not in config - its rows were not "
          "rate-checked|Add 1039 to corvantis_config.json"}},
        // Any other form number is treated as Form 140.
        {"138", {"1045"},
         {"Medium|Section master|||||Section 1045" + to_non_residents + "140" + check}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::vector<Line> rows;
        for (const std::string& code : c.codes)
            rows.push_back(row(static_cast<int>(rows.size()) + 1, "ABCPK1234F", "A", code));
        // The patch supplies the codes that would otherwise be reported as missing, while 1039 is
        // left out on purpose. These entries say nothing about confirmation, and that counts as
        // confirmed.
        const auto out = identity_only(one_challan(rows, bh("1", c.form)),
                                       test::settings_with(R"({"sections": {
            "1038": {"rate": 1}, "1045": {"rate": 10}, "1058": {"rate": 10},
            "1067": {"rate": 10}, "1004": {"rate": 10}, "1068": {"rate": 1},
            "10450": {"rate": 10}, "104": {"rate": 10}}})"));
        EXPECT_EQ(warnings_in(out.result, {"Section master"}), c.warnings);
    }
}

TEST(SectionTable, RateShownAsTheSettingsHoldIt) {
    // A rate appears as the settings hold it: the integer 10 stays 10, 2.50 loses its last zero,
    // and 1e1 is a floating number and becomes 10.0. The text "ten %" is shown unchanged before
    // the percent sign. It would stop the row pass, so only the identity step is run.
    const auto out = identity_only(
        one_challan({row(1, "ABCPK1234F", "A", "2001"), row(2, "ABCPK1234F", "A", "2002"),
                     row(3, "ABCPK1234F", "A", "2003"), row(4, "ABCPK1234F", "A", "2004"),
                     row(5, "ABCPK1234F", "A", "2005"), row(6, "ABCPK1234F", "A", "2006")}),
        test::settings_with(R"({"sections": {
            "2001": {"rate": 10, "confirmed": false},
            "2002": {"rate": 2.50, "confirmed": false},
            "2003": {"rate": 1e1, "confirmed": false},
            "2004": {"rate": "ten %", "confirmed": false},
            "2005": {"rate": 0.1, "confirmed": false},
            "2006": {"rate": 5}}})"));
    // Warnings of all areas are collected, so the list also shows that nothing else was reported.
    // 2006 has no confirmed entry and gives no line.
    std::vector<std::string> issues;
    for (const WarningRow& w : out.result.warnings) issues.push_back(w.issue);
    EXPECT_EQ(issues, (std::vector<std::string>{
                          "Section 2001 checked at 10% - rate not yet confirmed by a TRACES JR",
                          "Section 2002 checked at 2.5% - rate not yet confirmed by a TRACES JR",
                          "Section 2003 checked at 10.0% - rate not yet confirmed by a TRACES JR",
                          "Section 2004 checked at ten %% - rate not yet confirmed by a TRACES JR",
                          "Section 2005 checked at 0.1% - rate not yet confirmed by a TRACES JR",
                      }));
}

TEST(SectionTable, EmptyEntriesCountAsMissing) {
    // Each spelling is put into the patch as raw JSON. Empty, zero, null and false values all make
    // the section count as absent rather than wrong; a value such as 5 fails the run instead, as
    // the next test shows.
    for (const std::string entry : {"{}", "0", "\"\"", "null", "0.0", "[]", "false"}) {
        SCOPED_TRACE(entry);
        // No tax is deducted on 10000 for a row without a PAN, which would be a shortfall if the
        // section were rate-checked. This makes the empty list below mean something.
        const Result result =
            test::forecast_text(one_challan({row(1, "PANNOTAVBL", "A", "1005", "10000", "0")}),
                                test::settings_with(R"({"sections": {"1005": )" + entry + "}}"));
        EXPECT_EQ(warnings_in(result, {"Section master"}),
                  std::vector<std::string>{"Medium|Section master|||||Section 1005 not in config - "
                                           "its rows were not rate-checked|Add 1005 to "
                                           "corvantis_config.json"});
        EXPECT_TRUE(result.sd.empty());  // not rate-checked, although its PAN is an error
        // The PAN error is still recorded, since it does not depend on the section table.
        EXPECT_EQ(result.pan_err.size(), 1u);
    }
}

TEST(SectionTable, UnusableSettingsFailTheRunNamingTheKey) {
    // Section settings are read for the codes that rows use, so these cases need a row with 1005.
    const std::string rows = one_challan({row(1, "ABCPK1234F", "A", "1005")});
    // The two lists are needed for every statement, so a bad one fails the run even without
    // challans.
    const std::string no_challans = test::statement({fh(), bh("0")});
    struct Case {
        // The last case shows the limit of the check: the entry for 7777 is as wrong as the first
        // one for 1005, but no row uses that code and the run goes through.
        std::string statement, patch, message;  // message empty: the run succeeds
    } cases[] = {
        {no_challans, R"({"government_deductor_types": 5})",
         "setting 'government_deductor_types' must be a list of texts, not 5"},
        {no_challans, R"({"government_deductor_types": ["A", 1]})",
         "setting 'government_deductor_types' must hold only texts, not 1"},
        {no_challans, R"({"book_entry_mode_values": "B"})",
         "setting 'book_entry_mode_values' must be a list of texts, not the text \"B\""},
        {rows, R"({"sections": {"1005": 5}})",
         "section 1005 must be a mapping of section settings, not 5"},
        {rows, R"({"sections": {"1005": ["rate", 2]}})",
         "section 1005 must be a mapping of section settings, not a list"},
        {rows, R"({"sections": {"1005": {"confirmed": false}}})", "section 1005 'rate' is missing"},
        {rows, R"({"sections": {"1005": {"rate": 2, "confirmed": "no"}}})",
         "section 1005 'confirmed' must be true or false, not the text \"no\""},
        {rows, R"({"sections": {"1005": {"rate": "two"}}})",
         "section 1005 'rate' must be a number, not the text \"two\""},
        {rows, R"({"sections": {"7777": 5, "1005": {"rate": 2}}})", ""},  // 7777 unused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        // Built outside the try block, because the patch itself must be accepted. The failure has
        // to come from the run that uses the value.
        const Settings settings = test::settings_with(c.patch);
        if (c.message.empty()) {
            EXPECT_NO_THROW(test::forecast_text(c.statement, settings));
            continue;
        }
        try {
            test::forecast_text(c.statement, settings);
            // Without this line a run that wrongly succeeds would pass the test unnoticed.
            ADD_FAILURE() << "the run did not fail";
        } catch (const Error& e) {
            // The message starts with the name of the settings file, so that a user knows where to
            // look for the key.
            EXPECT_EQ(std::string(e.what()), std::string(CONFIG_NAME) + ": " + c.message);
        }
    }
}

TEST(UnrelatedNames, WarnsWhenTwoNamesOfOnePanShareNoWord) {
    // The fourth letter, P or C, sets a person's PAN apart from a company's. The surname hint in
    // note is expected for the person only.
    const std::string person = "ABCPK1234F", company = "ABCCX1234F";
    // The 20% is the rate when the settings are left alone; a later test changes it.
    const std::string tail =
        " If this PAN is wrong, invalid or inoperative CPC recomputes at 20%|Obtain and verify "
        "each deductee's own PAN";
    const std::string note = " PAN 5th letter 'K' should be the first letter of the surname.";
    struct Case {
        std::vector<std::pair<std::string, std::string>> rows;  // PAN, name
        // One pair without a common word is enough, and links through a third name do not help:
        // SINGH TRADERS and RAM KUMAR each share a word with RAM SINGH but none with each other,
        // so all three are listed. Spellings that differ only in case are one name. PANNOTAVBL and
        // a PAN of nine characters are left out, as they identify nobody.
        std::vector<std::string> warnings;
    } cases[] = {
        {{{person, "Ram Kumar"}, {person, "RAM KUMAR"}}, {}},
        {{{person, "RAM KUMAR"}, {person, "KUMAR ENTERPRISES"}}, {}},
        {{{company, "ABC PVT LTD"}, {company, "M/S XYZ"}},
         {"High|PAN|||" + company +
          "|ABC PVT LTD | M/S XYZ|Same PAN quoted for unrelated "
          "deductees." +
          tail}},
        {{{person, "SINGH TRADERS"}, {person, "RAM SINGH"}, {person, "RAM KUMAR"}},
         {"High|PAN|||" + person +
          "|RAM KUMAR | RAM SINGH | SINGH TRADERS|Same PAN quoted for "
          "unrelated deductees." +
          note + tail}},
        {{{person, "RAM KUMAR"}, {person, "Mr X"}},
         {"High|PAN|||" + person + "|MR X | RAM KUMAR|Same PAN quoted for unrelated deductees." +
          note + tail}},
        {{{person, "SHRI"}, {person, "MR X"}},
         {"High|PAN|||" + person + "|MR X | SHRI|Same PAN quoted for unrelated deductees." + note +
          tail}},
        {{{"PANNOTAVBL", "RAM KUMAR"}, {"PANNOTAVBL", "ABC LTD"}}, {}},
        {{{"ABCPK1234", "RAM KUMAR"}, {"ABCPK1234", "ABC LTD"}}, {}},
        {{{person, "stra\xDF" + std::string("e works")}, {person, "STRASSE"}}, {}},
        // An empty name is unrelated to any other, and is listed too (first, as it sorts).
        {{{person, "RAM KUMAR"}, {person, ""}, {person, "   "}},
         {"High|PAN|||" + person + "| | RAM KUMAR|Same PAN quoted for unrelated deductees." + note +
          tail}},
        // One name without words, written three ways: no pair at all.
        {{{person, "Shri"}, {person, "SHRI"}, {person, "Shri"}}, {}},
        // PANs in order of first appearance, names in character-code order.
        {{{"ABCHZ1234F", "zeta"}, {company, "beta"}, {"ABCHZ1234F", "Alpha"}, {company, "gamma"}},
         {"High|PAN|||ABCHZ1234F|ALPHA | ZETA|Same PAN quoted for unrelated deductees. PAN 5th "
          "letter 'Z' should be the first letter of the surname." +
              tail,
          "High|PAN|||" + company + "|BETA | GAMMA|Same PAN quoted for unrelated deductees." +
              tail}},
    };
    for (const Case& c : cases) {
        std::vector<Line> rows;
        // Rows are numbered from 1 in table order, which is also the order in which the PANs first
        // appear.
        for (const auto& [pan, name] : c.rows)
            rows.push_back(row(static_cast<int>(rows.size()) + 1, pan, name));
        SCOPED_TRACE(test::statement(rows));
        // Only the PAN area is compared, so warnings that these rows may raise elsewhere do not
        // matter.
        EXPECT_EQ(warnings_in(test::forecast_text(one_challan(rows)), {"PAN"}), c.warnings);
    }
}

TEST(UnrelatedNames, ManyNamesOfOnePan) {
    std::vector<Line> rows;
    std::string joined;
    // Two-digit numbers keep text order and number order the same, so the expected list can be
    // built in the same loop, already sorted.
    for (int i = 10; i < 60; ++i) {
        rows.push_back(row(i, "ABCPK1234F", "Ram Kumar " + std::to_string(i)));
        joined += (joined.empty() ? "" : " | ") + ("RAM KUMAR " + std::to_string(i));
    }
    EXPECT_TRUE(warnings_in(test::forecast_text(one_challan(rows)), {"PAN"}).empty());
    rows.push_back(row(60, "ABCPK1234F", "KUMAR STORES"));  // meets all: no word in all
    // Shares RAM with the fifty numbered names and STORES with KUMAR STORES. Every pair still
    // meets although no single word is in all names, so looking for one common word would wrongly
    // give a warning here.
    rows.push_back(row(61, "ABCPK1234F", "RAM STORES"));
    EXPECT_TRUE(warnings_in(test::forecast_text(one_challan(rows)), {"PAN"}).empty());
    // The stranger goes into the middle of the rows, so that it has to be found wherever it
    // stands.
    rows.insert(rows.begin() + 20, row(62, "ABCPK1234F", "Sita Devi"));
    const auto warnings = warnings_in(test::forecast_text(one_challan(rows)), {"PAN"});
    ASSERT_EQ(warnings.size(), 1u);
    // All 53 names are listed without shortening, sorted as texts: KUMAR STORES, the fifty
    // numbered ones, RAM STORES and SITA DEVI.
    EXPECT_NE(warnings[0].find("|KUMAR STORES | " + joined + " | RAM STORES | SITA DEVI|"),
              std::string::npos);
}

TEST(UnrelatedNames, HigherRateFromTheSettings) {
    // The rate in the message follows higher_rate_no_pan and keeps its fraction. This PAN has T as
    // its fourth letter and gets no surname hint, so the sentence on the rate follows directly.
    const Result result = test::forecast_text(
        one_challan({row(1, "ABCTK1234F", "ONE TRUST"), row(2, "ABCTK1234F", "OTHER BODY")}),
        test::settings_with(R"({"higher_rate_no_pan": 25.5})"));
    const auto warnings = warnings_in(result, {"PAN"});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("|Same PAN quoted for unrelated deductees. If this PAN is wrong, "
                               "invalid or inoperative CPC recomputes at 25.5%|"),
              std::string::npos);
}

TEST(IdenticalRows, SamePanSectionDateAmountAndTds) {
    const std::string where = "identical rows (same PAN, section, date, amount, TDS): ";
    const std::string action = "|Confirm these are separate invoices, not a double entry";
    // Rows 1 and 4 of the first challan and row 1 of the second are identical: amounts are
    // compared by value, so 1000.00 equals 1000, and the name does not count. The short date, the
    // other section and the tax of 100.01 each keep a row out. Rows without a PAN are compared
    // like the others.
    const std::string text = test::statement({
        fh(),
        bh("2"),
        cd(1, 4, "0"),
        row(1, "ABCPK1234F", "Ram", "1009", "1000", "100", "05052026"),
        row(2, "PANNOTAVBL", "Unknown", "1009", "500", "0"),
        row(3, "ABCPK1234F", "Ram", "1009", "1000", "100", "5052026"),  // date written short
        row(4, "ABCPK1234F", "Ram", "1009", "1000.00", "100.0", "05052026"),
        cd(2, 4, "0"),
        row(1, "ABCPK1234F", "Ram Kumar", "1009", "1000", "100", "05052026"),
        row(2, "PANNOTAVBL", "Someone", "1009", "500.00", "0"),
        row(3, "ABCPK1234F", "Ram", "1027", "1000", "100", "05052026"),  // other section
        row(4, "ABCPK1234F", "Ram", "1009", "1000", "100.01", "05052026"),
    });
    // One warning is given per group, in the order of the groups' first rows and with the name
    // from that row. Serials start again in each challan, so a row is named by challan and serial
    // together.
    EXPECT_EQ(
        warnings_in(test::forecast_text(text), {"Duplicate"}),
        (std::vector<std::string>{
            "Info|Duplicate|||ABCPK1234F|Ram|3 " + where + "CD1/DD1, CD1/DD4, CD2/DD1" + action,
            "Info|Duplicate|||PANNOTAVBL|Unknown|2 " + where + "CD1/DD2, CD2/DD2" + action,
        }));
}

TEST(IdentitySteps, WarningsInStepOrderBeforeTheRowPass) {
    Line batch = bh();
    batch.set(DEDUCTOR_TYPE_FIELD, "Q");
    // Each step gets something to report: type Q does not fit the deductor's PAN, 9999 is not in
    // the settings, RAM and SITA share a PAN, and rows 1 and 3 are identical. Their pay date, 15
    // March 2026, adds one Dates warning each.
    const Result result = test::forecast_text(one_challan(
        {
            row(1, "ABCPK1234F", "RAM", "1009", "60000", "6000", "15032026"),
            row(2, "ABCPK1234F", "SITA", "9999"),
            row(3, "ABCPK1234F", "RAM", "1009", "60000", "6000", "15032026"),
        },
        batch));
    std::vector<std::string> areas;
    // Cuts out the second field, from just after the first bar up to the second, which is the
    // area.
    for (const std::string& w :
         warnings_in(result, {"Deductor", "Section master", "PAN", "Duplicate", "Dates"}))
        areas.push_back(w.substr(w.find('|') + 1, w.find('|', w.find('|') + 1) - w.find('|') - 1));
    // The two Dates warnings come from the row pass and so must follow everything the identity
    // step reports, even though row 1 is the first row in the file.
    EXPECT_EQ(areas, (std::vector<std::string>{"Deductor", "Section master", "PAN", "Duplicate",
                                               "Dates", "Dates"}));
}

TEST(IdentitySteps, ManyComparisonWarningsKeepTheirPlaceToo) {
    // More warnings from the checks that compare rows than from all other steps together.
    Line batch = bh();
    batch.set(DEDUCTOR_TYPE_FIELD, "Q");
    std::vector<Line> rows;
    // Makes three pairs of identical rows with serials 1 to 6. The amounts 60000, 60001 and 60002
    // keep the pairs apart, so there are three warnings and not one for six rows.
    for (int pair = 0; pair < 3; ++pair)
        for (int copy = 0; copy < 2; ++copy)
            rows.push_back(row(pair * 2 + copy + 1, "ABCPK1234F", "RAM", "1009",
                               std::to_string(60000 + pair), "6000", "15052026"));
    // Has the amount of the first pair but another date, so it joins no group and adds only a
    // Dates warning.
    rows.push_back(row(7, "ABCPK1234F", "RAM", "1009", "60000", "6000", "15032026"));
    const Result result = test::forecast_text(one_challan(rows, batch));
    std::vector<std::string> areas;
    for (const std::string& w : warnings_in(result, {"Deductor", "Duplicate", "Dates"}))
        areas.push_back(w.substr(w.find('|') + 1, w.find('|', w.find('|') + 1) - w.find('|') - 1));
    // Three Duplicate warnings stand against two from the other steps. They still belong between
    // Deductor and Dates, however many there are.
    EXPECT_EQ(areas, (std::vector<std::string>{"Deductor", "Duplicate", "Duplicate", "Duplicate",
                                               "Dates"}));
}

}  // namespace
}  // namespace corvantis

// Saving the settings file from the window's form: what is written, what is kept, what is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/program.hpp"
#include "settings/form_problems.hpp"
#include "settings/save_config.hpp"
#include "settings/settings_form.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// A user's file: a section of its own with a field the program does not know, a changed built-in
// section, a certificate with a field of its own, and top-level keys the program does not know.
constexpr const char* USER_FILE = R"({
  "my_office_note": "checked by RK",
  "sections": {
    "1009": {"desc": "Rent", "rate": 10.0, "threshold": 50000, "threshold_basis": "per_txn",
             "confirmed": true},
    "1099": {"desc": "Own code", "rate": 5, "note": "ask the auditor"}
  },
  "late_fee_per_day": 200,
  "certificates": {"CERTA": {"rate": 0.5, "limit": 100000, "from": "2026-04-01",
                             "to": "2027-03-31", "ref": "letter 12"}},
  "zz_last": [1, 2]
})";

// The row of `code` in the form's section table, or nullptr.
template <class Form>
auto section(Form& form, const std::string& code) -> decltype(&form.sections[0]) {
    // For a const form, auto gives a const iterator, so the returned pointer is const as well and
    // one template serves both the form being edited and the one read back.
    auto it = std::find_if(form.sections.begin(), form.sections.end(),
                           [&](const SectionForm& s) { return s.code == code; });
    // The end iterator must not be dereferenced, hence the nullptr. A found pointer leads into the
    // form's own vector, so adding or erasing rows can invalidate it; the tests look a row up
    // again each time instead of keeping the pointer.
    return it == form.sections.end() ? nullptr : &*it;
}

// Where `piece` stands in `text`.
std::size_t at(const std::string& text, const std::string& piece) {
    // A fatal ASSERT is not possible in a function that returns a value, so a missing piece is
    // recorded by EXPECT and npos is still returned. Being the largest size_t, npos may also upset
    // the order comparison of the caller.
    const std::size_t pos = text.find(piece);
    EXPECT_NE(pos, std::string::npos) << piece;
    return pos;
}

// One save carries edits of many kinds at once. The result is then checked twice, as values
// through a second form and as raw text for order and layout, because the form cannot show where a
// key stands or how a number is spelled.
TEST(SaveSettings, ChangedValuesReadBackAndEverythingUnknownIsKept) {
    TempDir dir;
    const auto file = dir.path / CONFIG_NAME;
    write_file(file, USER_FILE);
    SettingsForm form = read_settings_form(file);
    // Fatal, because the lines below dereference the row.
    ASSERT_NE(section(form, "1099"), nullptr);
    EXPECT_EQ(section(form, "1099")->rate, "5");
    EXPECT_EQ(section(form, "1005")->rate, "2.0");  // built-in, as the program reads it

    // The spelling is not kept to the letter for an edited rate: 7.50 goes in and 7.5 is read
    // back.
    section(form, "1027")->rate = "7.50";
    section(form, "1099")->confirmed = false;
    // Erasing shifts the remaining rows, so the edits before and after it find their rows by code
    // and not by index.
    form.sections.erase(form.sections.begin());  // 1005, a built-in code
    form.sections.push_back({"1100", "New code", "3", "", "annual", "individual", true});
    // The blanks around the number must be accepted and dropped; it reads back as 1.25.
    form.interest_short_payment_pm = " 1.25 ";
    form.filing_date = "2026-08-05";
    // Blank items are dropped and the others trimmed, so three items go in and two come back.
    form.pan_error_values = {"PANNOTAVBL", "", " PANINVALID "};
    // The number is trimmed and put in capitals on saving, so " certb " comes back as CERTB. The
    // empty fields come back empty and not as zero.
    form.certificates.push_back({" certb ", "1", "", "2500", "", "2027-03-31"});
    form.number_grouping = GROUPING_INDIAN;
    save_settings_form(file, form);

    const std::string text = read_file(file);
    const SettingsForm back = read_settings_form(file);
    EXPECT_EQ(section(back, "1005"), nullptr);  // stays removed
    EXPECT_EQ(section(back, "1027")->rate, "7.5");
    EXPECT_FALSE(section(back, "1099")->confirmed);
    EXPECT_EQ(back.interest_short_payment_pm, "1.25");
    EXPECT_EQ(back.filing_date, "2026-08-05");
    EXPECT_EQ(back.pan_error_values, (std::vector<std::string>{"PANNOTAVBL", "PANINVALID"}));
    // Fatal, because the next check takes index 1. The file's CERTA is row 0 and the added
    // certificate follows it.
    ASSERT_EQ(back.certificates.size(), 2u);
    EXPECT_EQ(back.certificates[1],
              (CertificateForm{"CERTB", "1", "", "2500", "", "2027-03-31"}));
    EXPECT_EQ(back.number_grouping, "indian");

    // Unknown keys and fields stay, after the known ones; the known keys in the documented order.
    EXPECT_NE(text.find("\"note\": \"ask the auditor\""), std::string::npos);
    EXPECT_NE(text.find("\"ref\": \"letter 12\""), std::string::npos);
    // Leaving the code out of the file would not remove it, since merging brings back each
    // built-in section that the file does not name. An empty object takes the place of the
    // built-in entry, and the form then shows no row for it.
    EXPECT_NE(text.find("\"1005\": {}"), std::string::npos);
    // In the user's file my_office_note stands first and certificates after late_fee_per_day. The
    // expected order therefore shows that keys are rearranged on saving, with the unknown ones
    // moved behind number_grouping in their old relative order.
    const std::vector<std::string> order{
        "\"_readme\"", "\"sections\"", "\"higher_rate_no_pan\"", "\"interest_short_payment_pm\"",
        "\"late_fee_per_day\"", "\"processing_days\"", "\"filing_date\"", "\"pan_error_values\"",
        "\"certificates\"", "\"number_grouping\"", "\"my_office_note\"", "\"zz_last\""};
    // Starts at 1 because each key is compared with the one before it; at 0 the unsigned i - 1
    // would wrap around.
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(at(text, order[i - 1]), at(text, order[i])) << order[i];
    // Two-space indentation, numbers as typed, a rate the user did not touch as it stood.
    EXPECT_NE(text.find("\n  \"sections\": {\n    \"1006\": {\n      \"desc\": \"Commission / brokerage\","),
              std::string::npos);
    EXPECT_NE(text.find("\"rate\": 10.0,"), std::string::npos);
    EXPECT_NE(text.find("\"threshold\": 50000,"), std::string::npos);
    // Saving what was read back changes nothing.
    save_settings_form(file, back);
    // Compares bytes, so a save that reordered keys or respelled numbers on each pass would fail
    // here even if the values were equal.
    EXPECT_EQ(read_file(file), text);
}

// Reading a form from a missing file yields the built-in values without creating the file, unlike
// load_config_from, which writes it on the first run. Only the save brings it into being.
TEST(SaveSettings, AMissingFileIsWrittenFromTheBuiltInSettings) {
    TempDir dir;
    const auto file = dir.path / CONFIG_NAME;
    SettingsForm form = read_settings_form(file);
    EXPECT_EQ(form, default_settings_form());
    EXPECT_FALSE(std::filesystem::exists(file));
    form.late_fee_per_day = "250";
    save_settings_form(file, form);
    const std::string text = read_file(file);
    // The form holds the fee as text, but the file must hold a JSON number, so 250 is looked for
    // without quotes.
    EXPECT_NE(text.find("\"late_fee_per_day\": 250,"), std::string::npos);
    EXPECT_NE(text.find("\"rate\": 2.0,"), std::string::npos);
    // rfind with start 0 can match only at the very beginning, which makes this a test that the
    // file starts with the _readme list.
    EXPECT_EQ(text.rfind("{\n  \"_readme\": [\n", 0), 0u);
}

// One field made wrong, and the words the message must hold.
struct BadField {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must work
    // from the form alone.
    void (*spoil)(SettingsForm&);
    const char* key;
    // The column within a table row, or "" when the key is a single value and not a table.
    const char* field;
    const char* message;
};

// The indices rely on the order of the built-in sections, 1005, 1006, 1008, 1009, 1011, so
// sections[3] is 1009. Messages count rows from 1: renaming sections[4] to 1009 gives a duplicate
// in rows 4 and 5. A built-in code added before 1009 would shift these cases.
const BadField BAD_FIELDS[] = {
    {"rate text", [](SettingsForm& f) { f.sections[3].rate = "10%"; }, "sections", "rate",
     "Section 1009, rate (%): \"10%\" is not a number"},
    {"empty rate", [](SettingsForm& f) { f.sections[3].rate = " "; }, "sections", "rate",
     "Section 1009, rate (%): a number is needed"},
    {"duplicate code", [](SettingsForm& f) { f.sections[4].code = "1009"; }, "sections", "code",
     "Section 1009: the section code is given twice, in rows 4 and 5"},
    {"empty code", [](SettingsForm& f) { f.sections[0].code = ""; }, "sections", "code",
     "Section in row 1: the section code is empty"},
    {"negative threshold", [](SettingsForm& f) { f.sections[3].threshold = "-1"; }, "sections",
     "threshold", "Section 1009, threshold (Rs): -1 is below 0"},
    {"interest", [](SettingsForm& f) { f.interest_short_payment_pm = "1,5"; },
     "interest_short_payment_pm", "",
     "Interest on short payment (% a month): \"1,5\" is not a number"},
    {"days", [](SettingsForm& f) { f.processing_days = "7.5"; }, "processing_days", "",
     "Processing days: 7.5 is not a whole number of days"},
    {"filing date", [](SettingsForm& f) { f.filing_date = "05-08-2026"; }, "filing_date", "",
     "Filing date: \"05-08-2026\" is not a date of the form YYYY-MM-DD"},
    {"certificate dates",
     [](SettingsForm& f) {
         // Validity starts one day after it ends. The problem is reported on the first of the two
         // dates.
         f.certificates.push_back({"C1", "1", "", "", "2027-04-01", "2027-03-31"});
     },
     "certificates", "from",
     "Certificate C1, valid from: 2027-04-01 is after the last day of validity, 2027-03-31"},
    {"certificate twice",
     [](SettingsForm& f) {
         // C1 and c1 count as the same number, since numbers are compared without regard to case.
         // The message quotes the later row as it was typed. Rows 1 and 2 hold only because the
         // built-in form has no certificates.
         f.certificates.push_back({"C1", "1", "", "", "", ""});
         f.certificates.push_back({"c1", "2", "", "", "", ""});
     },
     "certificates", "number",
     "Certificate c1: the certificate number is given twice, in rows 1 and 2"},
    {"certificate rate",
     [](SettingsForm& f) { f.certificates.push_back({"C1", "120", "", "", "", ""}); },
     "certificates", "rate", "Certificate C1, rate (%): 120 is more than 100 %"},
};

// Each case checks the problem list first and then that saving the same form throws. The save has
// to do its own checking, because it is given only the path and the form and not the list.
TEST(SaveSettings, AFormWithAProblemIsRefusedAndTheOldFileKept) {
    for (const BadField& bad : BAD_FIELDS) {
        SCOPED_TRACE(bad.name);
        TempDir dir;
        const auto file = dir.path / CONFIG_NAME;
        write_file(file, USER_FILE);
        // Starts from the built-in form and not from the user's file, as the row numbers in the
        // table depend on it.
        SettingsForm form = default_settings_form();
        bad.spoil(form);
        const std::vector<FormProblem> problems = form_problems(form);
        // One spoiled field must give one problem, with no follow-on complaints. Fatal, because
        // the checks below read problems[0].
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].key, bad.key);
        EXPECT_EQ(problems[0].field, bad.field);
        EXPECT_EQ(problems[0].message, bad.message);
        EXPECT_THROW(save_settings_form(file, form), Error);
        EXPECT_EQ(read_file(file), USER_FILE);
        // Counts the folder's entries; the one expected is the settings file itself.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                                std::filesystem::directory_iterator()),
                  1);  // no temporary file left
    }
    // The control for the table: the untouched form has no problem, so each one found above came
    // from spoil.
    EXPECT_TRUE(form_problems(default_settings_form()).empty());
}

TEST(SaveSettings, AFolderThatCannotTakeTheFileKeepsTheOldOne) {
    // A "settings file" that is a folder cannot be replaced; a broken file cannot be saved over.
    TempDir dir;
    const auto file = dir.path / CONFIG_NAME;
    // The form saved here is a good one, so the throw can only come from what stands at the target
    // path.
    std::filesystem::create_directory(file);
    EXPECT_THROW(save_settings_form(file, default_settings_form()), Error);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // Frees the path for the second half. This remove deletes a folder only when it is empty, so
    // it would throw if the failed save had left something inside.
    std::filesystem::remove(file);
    write_file(file, "{ not json");
    // The form is good again; it is the unreadable old file that must stop the save, and its bytes
    // must survive.
    EXPECT_THROW(save_settings_form(file, default_settings_form()), Error);
    EXPECT_EQ(read_file(file), "{ not json");
}

}  // namespace
}  // namespace corvantis

// The settings dialog driven through its fields: a round trip through the settings file, the
// errors that refuse a save, and the certificate import.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <xlsxwriter.h>

#include "base/program.hpp"
#include "gui/optional_date_edit.hpp"
#include "gui/settings_dialog.hpp"
#include "gui/widget_helpers.hpp"
#include "gui_test_support.hpp"
#include "settings_dialog_support.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::click;
using test::find;
using test::row_of;
using test::table;
using test::type;
using test::type_cell;
using test::type_row;
using test::read_file;
using test::TempDir;
using test::write_file;

// A user's file with keys and fields the program does not know.
constexpr const char* USER_FILE = R"({
  "my_office_note": "checked by RK",
  "sections": {"1099": {"desc": "Own code", "rate": 5, "note": "ask the auditor"}},
  "interest_short_payment_pm": 1.5,
  "certificates": {"LDC1": {"rate": 0.5, "limit": 100000, "from": "2026-04-01",
                            "to": "2027-03-31", "ref": "letter 12"}}
})";

// Counts the signals a dialog gives and keeps the arguments of the last certificate import.
struct Signals {
    int saved = 0, problems = 0, imported = 0;
    // Stays -1 until an import is signalled, so a signal that reports no certificates can be told
    // from no signal at all.
    int imported_count = -1;
    QStringList left_out;
    explicit Signals(SettingsDialog& dialog) {
        // The lambdas hold this object's address and the connections name no receiver, so they
        // last as long as the dialog does. A Signals must therefore stay where it was built, and
        // the dialog must give none of these signals once it is gone.
        QObject::connect(&dialog, &SettingsDialog::saved, [this] { ++saved; });
        QObject::connect(&dialog, &SettingsDialog::problems_shown, [this] { ++problems; });
        QObject::connect(&dialog, &SettingsDialog::certificates_imported,
                         [this](int count, const QStringList& rows) {
                             ++imported;
                             imported_count = count;
                             left_out = rows;
                         });
    }
};

// Edits one dialog, saves it, then opens a second dialog on the same file and compares the two
// forms. What the form does not carry, the unknown keys and the order of the keys, is checked in
// the text of the file.
TEST(SettingsDialogRoundTrip, ValuesChangedInTheFieldsReadBackAndUnknownKeysStay) {
    test::test_app();
    TempDir dir;
    const auto file = dir.path / CONFIG_NAME;
    write_file(file, USER_FILE);
    SettingsDialog dialog(file);
    auto* sections = find<QTableWidget>(&dialog, "sections");
    auto* certificates = find<QTableWidget>(&dialog, "certificates");
    ASSERT_NE(sections, nullptr);
    ASSERT_NE(certificates, nullptr);
    EXPECT_EQ(sections->rowCount(), 15);  // fourteen built-in codes and the user's own
    EXPECT_EQ(certificates->rowCount(), 1);
    EXPECT_EQ(find<QLineEdit>(&dialog, "interest_short_payment_pm")->text(), "1.5");
    // The user's file says nothing of this key, so the field shows the built-in list, joined with
    // commas.
    EXPECT_EQ(find<QLineEdit>(&dialog, "pan_error_values")->text(),
              "PANNOTAVBL, PANAPPLIED, PANINVALID");

    // Change a rate, a threshold basis, a PAN type and a confirmation in the table.
    const int fees = row_of(sections, "1027");
    // Column 2 is the rate. The row number is used before a section is removed further down, as a
    // removal can shift the rows.
    type_cell(sections, fees, 2, "7.5");
    // Columns 4 and 5 hold combo boxes set as cell widgets, so they are reached through cellWidget
    // and not through the item. The indexes chosen here come back from the file as "per_txn" and
    // "non_individual".
    qobject_cast<QComboBox*>(sections->cellWidget(fees, 4))->setCurrentIndex(1);  // per payment
    qobject_cast<QComboBox*>(sections->cellWidget(fees, 5))->setCurrentIndex(2);  // others only
    sections->item(row_of(sections, "1099"), 6)->setCheckState(Qt::Unchecked);
    // Remove a built-in section, add one.
    sections->selectRow(row_of(sections, "1005"));
    // The button removes the selected row, so the selection has to come first.
    click(dialog, "remove_section");
    click(dialog, "add_section");
    // A new section goes to the end of the table. The count is read after both clicks: 15 rows
    // less one plus one is 15 again, so the new row is 14.
    const int added = sections->rowCount() - 1;
    type_cell(sections, added, 0, "1100");
    type_cell(sections, added, 1, "New code");
    type_cell(sections, added, 2, "3");
    // Top-level fields, a date, a list, the grouping; a new certificate.
    type(dialog, "interest_short_payment_pm", "1.25");
    // One line of text stands for a list: it is split at the comma and the blank is dropped, which
    // gives "B" and "T" below.
    type(dialog, "book_entry_mode_values", "B, T");
    find<OptionalDateEdit>(&dialog, "filing_date")->pick("2026-07-31");
    auto* grouping = find<QComboBox>(&dialog, "number_grouping");
    // The entry is looked up by the value stored with it, not by the text shown, so the wording of
    // the list can change without touching this line.
    grouping->setCurrentIndex(grouping->findData("indian"));
    click(dialog, "add_certificate");
    // Row 0 is LDC1 from the file, so the new certificate is row 1. The columns are number, rate,
    // limit, amount consumed, first day and last day. The number is typed in small letters and
    // comes back as LDC2, and the empty cells come back as empty strings.
    type_row(certificates, 1, QStringList{"ldc2", "1", "", "2500", "", "2027-03-31"});

    Signals seen(dialog);
    click(dialog, "save");
    // A refused save puts the dialog's own problems into the failure message, and the test stops
    // here because the rest reads the saved file.
    ASSERT_EQ(seen.saved, 1) << dialog.shown_problems().join("\n").toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    SettingsDialog again(file);
    const SettingsForm back = again.form();
    // The first dialog's form has to match after the save as well, so it too must give the
    // certificate number in capitals by now.
    EXPECT_EQ(back, dialog.form());
    // Gives a pointer into back.sections, or null when the code is not there. The return type is
    // written out because the two returns, a pointer and nullptr, would not deduce to one type.
    auto section = [&](const std::string& code) -> const SectionForm* {
        for (const SectionForm& s : back.sections)
            if (s.code == code) return &s;
        return nullptr;
    };
    // A dialog shows the built-in sections even when the file does not list them, as the count of
    // 15 above shows. The removal therefore has to be recorded in the file, or 1005 would return
    // here.
    EXPECT_EQ(section("1005"), nullptr);
    ASSERT_NE(section("1027"), nullptr);
    EXPECT_EQ(*section("1027"), (SectionForm{"1027", "Fees - professional / technical", "7.5",
                                             "50000", "per_txn", "non_individual", true}));
    EXPECT_FALSE(section("1099")->confirmed);
    ASSERT_NE(section("1100"), nullptr);
    EXPECT_EQ(section("1100")->rate, "3");
    EXPECT_EQ(back.interest_short_payment_pm, "1.25");
    EXPECT_EQ(back.book_entry_mode_values, (std::vector<std::string>{"B", "T"}));
    EXPECT_EQ(back.filing_date, "2026-07-31");
    EXPECT_EQ(back.interest_calc_date, "");
    EXPECT_EQ(back.number_grouping, "indian");
    ASSERT_EQ(back.certificates.size(), 2u);
    EXPECT_EQ(back.certificates[1], (CertificateForm{"LDC2", "1", "", "2500", "", "2027-03-31"}));

    const std::string text = read_file(file);
    for (const char* kept : {"\"my_office_note\": \"checked by RK\"", "\"note\": \"ask the auditor\"",
                             "\"ref\": \"letter 12\""})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    // The positions give the order of the keys: readme, sections, rates, dates, certificates, then
    // the user's own. The note came first in the user's file and now stands last, so a save does
    // not keep the order it read.
    EXPECT_LT(text.find("\"_readme\""), text.find("\"sections\""));
    EXPECT_LT(text.find("\"sections\""), text.find("\"interest_short_payment_pm\""));
    EXPECT_LT(text.find("\"interest_short_payment_pm\""), text.find("\"filing_date\""));
    EXPECT_LT(text.find("\"filing_date\""), text.find("\"certificates\""));
    EXPECT_LT(text.find("\"certificates\""), text.find("\"my_office_note\""));
}

// One field made wrong through the dialog, and what its error line must say.
struct BadEntry {
    const char* name;
    // A plain function pointer, so the entries can only be lambdas that capture nothing; all they
    // need comes through the dialog.
    void (*spoil)(SettingsDialog&);
    const char* error_label;
    // The whole message, compared exactly with the label's text and with the dialog's list of
    // problems.
    const char* message;
    // Index of the tab that must be in front after the refused save, counted from 0.
    int tab;
};

const BadEntry BAD_ENTRIES[] = {
    {"rate text",
     [](SettingsDialog& d) {
         type_cell(table(d, "sections"), row_of(table(d, "sections"), "1009"), 2, "ten");
     },
     "error_sections", "Section 1009, rate (%): \"ten\" is not a number", 0},
    {"duplicate code",
     [](SettingsDialog& d) {
         // Renames 1011 to 1009 rather than adding a row. The clash is one problem naming both
         // rows, not one problem for each.
         type_cell(table(d, "sections"), row_of(table(d, "sections"), "1011"), 0, "1009");
     },
     "error_sections", "Section 1009: the section code is given twice, in rows 4 and 5", 0},
    {"interest with a comma",
     [](SettingsDialog& d) { type(d, "interest_late_payment_pm", "1,5"); },
     "error_interest_late_payment_pm",
     "Interest on late payment (% a month): \"1,5\" is not a number", 1},
    {"negative fee", [](SettingsDialog& d) { type(d, "late_fee_per_day", "-200"); },
     "error_late_fee_per_day", "Late filing fee per day (Rs): -200 is below 0", 1},
    {"days", [](SettingsDialog& d) { type(d, "processing_days", ""); }, "error_processing_days",
     "Processing days: a number is needed", 2},
    {"certificate dates",
     [](SettingsDialog& d) {
         // The file is an empty object, so the table has no certificates and the added row is row
         // 0. The first day is set one day after the last, the smallest gap that is wrong.
         d.findChild<QPushButton*>("add_certificate")->click();
         QTableWidget* t = table(d, "certificates");
         type_row(t, 0, QStringList{"C1", "1", "", "", "2027-04-01", "2027-03-31"});
     },
     "error_certificates",
     "Certificate C1, valid from: 2027-04-01 is after the last day of validity, 2027-03-31", 4},
};

TEST(SettingsDialogErrors, AWrongFieldIsNamedBesideItAndTheSaveRefused) {
    test::test_app();
    for (const BadEntry& bad : BAD_ENTRIES) {
        SCOPED_TRACE(bad.name);
        // Each entry gets its own folder, file and dialog, so the problem of one cannot show up in
        // the next.
        TempDir dir;
        const auto file = dir.path / CONFIG_NAME;
        write_file(file, "{}");
        SettingsDialog dialog(file);
        bad.spoil(dialog);
        Signals seen(dialog);
        click(dialog, "save");
        EXPECT_EQ(seen.saved, 0);
        EXPECT_EQ(seen.problems, 1);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // A refused save must leave the file as it was, byte for byte; even writing out the
        // built-in settings would fail here.
        EXPECT_EQ(read_file(file), "{}");
        QLabel* error = find<QLabel>(&dialog, bad.error_label);
        ASSERT_NE(error, nullptr);
        // The dialog is never shown, so isVisible would be false for every label. isHidden tells
        // whether the label itself was hidden.
        EXPECT_FALSE(error->isHidden());
        EXPECT_EQ(error->text().toStdString(), bad.message);
        EXPECT_EQ(dialog.shown_problems(), QStringList{QString::fromUtf8(bad.message)});
        EXPECT_EQ(find<QTabWidget>(&dialog, "tabs")->currentIndex(), bad.tab);
        EXPECT_FALSE(find<QLabel>(&dialog, "status")->isHidden());
    }
}

TEST(SettingsDialogErrors, AFilingDateThatIsNoDateIsShownAsTheFieldsError) {
    test::test_app();
    TempDir dir;
    const auto file = dir.path / CONFIG_NAME;
    write_file(file, R"({"filing_date": "05-08-2026"})");
    SettingsDialog dialog(file);
    // The text from the file is kept although it is no date, so the save can name it instead of
    // silently dropping it.
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(find<QLabel>(&dialog, "error_filing_date")->text(),
              "Filing date: \"05-08-2026\" is not a date of the form YYYY-MM-DD");
    // Picking a date puts it right.
    find<OptionalDateEdit>(&dialog, "filing_date")->pick("2026-08-05");
    EXPECT_TRUE(dialog.save());
    EXPECT_NE(read_file(file).find("\"filing_date\": \"2026-08-05\""), std::string::npos);
    // Unset again through its check box, the date is empty; set, it starts from today.
    auto* date = find<OptionalDateEdit>(&dialog, "filing_date");
    // The check box is looked up inside this date field, not in the whole dialog. The form is read
    // directly afterwards, without another save.
    find<QCheckBox>(date, "set")->setChecked(false);
    EXPECT_EQ(dialog.form().filing_date, "");
    find<QCheckBox>(date, "set")->setChecked(true);
    EXPECT_EQ(dialog.form().filing_date, QDate::currentDate().toString("yyyy-MM-dd").toStdString());
}

// A figure the program refuses to run with (a negative fee written by hand) is the one thing the
// dialog lets through on opening, so that it can be put right there.
TEST(SettingsDialogErrors, AFileTheRunRefusesOpensWithTheWrongFigureNamedOnSave) {
    test::test_app();
    TempDir dir;
    const auto file = dir.path / CONFIG_NAME;
    write_file(file, R"({"late_fee_per_day": -200})");
    SettingsDialog dialog(file);
    // The file is valid JSON, so saving stays possible, unlike with a file that cannot be parsed.
    EXPECT_TRUE(find<QPushButton>(&dialog, "save")->isEnabled());
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(find<QLabel>(&dialog, "error_late_fee_per_day")->text(),
              "Late filing fee per day (Rs): -200 is below 0");
    type(dialog, "late_fee_per_day", "200");
    EXPECT_TRUE(dialog.save());
    EXPECT_NE(read_file(file).find("\"late_fee_per_day\": 200"), std::string::npos);
}

TEST(SettingsDialogErrors, AnUnreadableFileCannotBeSavedOver) {
    test::test_app();
    TempDir dir;
    const auto file = dir.path / CONFIG_NAME;
    write_file(file, "{ broken");
    SettingsDialog dialog(file);
    EXPECT_FALSE(find<QPushButton>(&dialog, "save")->isEnabled());
    EXPECT_TRUE(find<QLabel>(&dialog, "status")->text().contains("not valid JSON"));
    // The disabled button is not the only guard: a direct call to save is refused too.
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(read_file(file), "{ broken");
}

TEST(SettingsDialogImport, ACsvListFillsTheTableAndItsBadRowsAreListed) {
    test::test_app();
    TempDir dir;
    const auto file = dir.path / CONFIG_NAME;
    write_file(file, USER_FILE);
    const auto list = dir.path / "certificates.csv";
    // The columns are matched by their headings, not their order. The separator is a semicolon,
    // the dates have the day first, and "2,00,000" is read as 200000. Rows are counted with the
    // header as row 1, so LDC4, which has no rate, is row 4.
    write_file(list,
               "Valid To;Rate;Certificate No;Valid From;Limit\n"
               "31/03/2027;0.75;ldc1;01/04/2026;\"2,00,000\"\n"  // replaces the one in the file
               ";1;LDC3;;\n"
               "31/03/2027;;LDC4;;\n");
    SettingsDialog dialog(file);
    QString asked_filters;
    // Answers at once with the list's path in place of a file dialog. It refers to local
    // variables, so they have to outlive the import.
    dialog.set_file_chooser([&](QWidget*, const QString&, const QString&, const QString& filters) {
        asked_filters = filters;
        return path_to_qt(list);
    });
    Signals seen(dialog);
    click(dialog, "import_certificates");
    EXPECT_TRUE(asked_filters.contains("*.xlsx"));
    ASSERT_EQ(seen.imported, 1);
    // One replaced and one new: LDC1 keeps its place in the table and LDC3 is added after it.
    EXPECT_EQ(seen.imported_count, 2);
    EXPECT_EQ(seen.left_out,
              QStringList{"Row 4: certificate LDC4 has no rate"});
    EXPECT_EQ(dialog.form().certificates,
              (std::vector<CertificateForm>{{"LDC1", "0.75", "200000", "", "2026-04-01", "2027-03-31"},
                                            {"LDC3", "1", "", "", "", ""}}));
    const QString note = find<QLabel>(&dialog, "import_note")->text();
    EXPECT_TRUE(note.startsWith("Imported 2 certificates from certificates.csv (1 already in the "
                                "table, replaced). 1 row left out:\nRow 4: certificate LDC4 has no rate"))
        << note.toStdString();
    // Saved, the certificate keeps the field the program does not know.
    EXPECT_TRUE(dialog.save());
    EXPECT_NE(read_file(file).find("\"ref\": \"letter 12\""), std::string::npos);
}

TEST(SettingsDialogImport, AnXlsxListAndAListThatIsNone) {
    test::test_app();
    TempDir dir;
    const auto list = dir.path / "ldc.xlsx";
    lxw_workbook* wb = workbook_new(list.string().c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(wb, "LDC");
    worksheet_write_string(sheet, 0, 0, "Rate", nullptr);
    worksheet_write_string(sheet, 0, 1, "Certificate number", nullptr);
    worksheet_write_string(sheet, 0, 2, "Amount limit", nullptr);
    worksheet_write_number(sheet, 1, 0, 0.5, nullptr);
    worksheet_write_string(sheet, 1, 1, "LDC9", nullptr);
    worksheet_write_number(sheet, 1, 2, 9740160, nullptr);
    // The workbook is written to disk only on closing, so this has to succeed before the dialog
    // can read the list.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    SettingsDialog dialog(dir.path / CONFIG_NAME);
    dialog.import_certificates(path_to_qt(list));
    // Number cells become plain text: 9740160 keeps all seven digits, where a format with six
    // significant digits would give 9.74016e+06.
    EXPECT_EQ(dialog.form().certificates,
              (std::vector<CertificateForm>{{"LDC9", "0.5", "9740160", "", "", ""}}));

    const auto pans = dir.path / "pans.csv";
    write_file(pans, "PAN,Status\nAAAPA1111A,Operative\n");
    dialog.import_certificates(path_to_qt(pans));
    EXPECT_TRUE(find<QLabel>(&dialog, "import_note")
                    ->text()
                    .startsWith("Nothing imported: " + path_to_qt(pans) +
                                ": no header row in the certificate list"));
    // The list that failed leaves the table alone, so LDC9 from the first import is still there.
    EXPECT_EQ(dialog.form().certificates.size(), 1u);
}

}  // namespace
}  // namespace corvantis

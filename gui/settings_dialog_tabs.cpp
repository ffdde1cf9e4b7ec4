// The tabs of the settings dialog and the fields on them.
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/button_look.hpp"
#include "gui/optional_date_edit.hpp"
#include "gui/px.hpp"
#include "gui/settings_dialog.hpp"
#include "gui/settings_tables.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

constexpr const char* ERROR_COLOUR = "#C00000";

// Where each tab is in the dialog.
enum Tab { SectionsTab, RatesTab, DatesTab, CodesTab, CertificatesTab, FiguresTab };

// A tab's page: a column of its content on the card colour, with a muted hint at the top.
QWidget* page(const QString& hint, QVBoxLayout*& column, double scale) {
    // Hands back two things: the page itself and, through `column`, the layout the caller goes on
    // filling below the hint; whatever `column` held before is overwritten. The page has no parent
    // yet, so it belongs to whoever calls the tab builder until it is put into a parent widget.
    auto* widget = new QWidget;
    paint_background(widget, QColor(CARD));
    column = new QVBoxLayout(widget);
    const int m = scaled_px(12, scale);
    column->setContentsMargins(m, m, m, m);
    column->setSpacing(scaled_px(6, scale));
    auto* note = make_label(hint, 9, false, QColor(MUTED), widget);
    note->setWordWrap(true);
    column->addWidget(note);
    return widget;
}

// The form is nested in `column`, which already sits on a page, so a widget added to the form
// later becomes a child of that page. add_field relies on this when it asks a field for its
// parent.
QFormLayout* form_layout(QVBoxLayout* column, double scale) {
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    form->setHorizontalSpacing(scaled_px(14, scale));
    form->setVerticalSpacing(scaled_px(4, scale));
    column->addLayout(form);
    return form;
}

// A row of buttons, left-aligned.
QHBoxLayout* button_row(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    return row;
}

// `name` becomes the button's object name, by which find_button gets it back to connect it. In
// `text` the & marks the shortcut letter: "&Add section" answers to Alt+A, "A&dd certificate" to
// Alt+D.
struct ButtonName {
    const char* name;
    const char* text;
};

// Ordinary buttons of the given names and texts in `row`, then the rest of the row empty.
void table_buttons(QHBoxLayout* row, std::initializer_list<ButtonName> buttons, QWidget* parent,
                   double scale) {
    // The closing stretch takes up the spare width and so keeps the buttons at the left. Call this
    // once for a row: buttons added by a second call would land behind the stretch.
    for (const ButtonName& b : buttons) {
        auto* button = make_button(QString::fromUtf8(b.text), ButtonStyle::Ordinary, scale, parent);
        button->setObjectName(QString::fromLatin1(b.name));
        row->addWidget(button);
    }
    row->addStretch(1);
}

// Searches all descendants of `parent` by object name and gives null when none matches, so `name`
// must be spelt just as in the list passed to table_buttons, and that call must come first.
QPushButton* find_button(QWidget* parent, const char* name) {
    return parent->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Starts editing the first cell of the table's last row, a row just added.
void edit_last_row(QTableWidget* table) {
    // Needs a row whose first cell already has an item, since that item is what gets edited. Both
    // append functions put a text item there: the section code or the certificate number.
    const int row = table->rowCount() - 1;
    table->setCurrentCell(row, 0);
    table->editItem(table->item(row, 0));
}

}  // namespace

// Makes the hidden line that can later show a problem of `key`, and enters it in `errors_` and its
// tab in `tab_of_`, so that a problem known by its key leads to both the label and the page it is
// on. Keys must be unique across the tabs: a second call with the same key would replace the
// entries of the first and leave the earlier label out of reach of the map.
QLabel* SettingsDialog::error_label(const std::string& key, int tab, QWidget* parent) {
    auto* label = make_label(QString(), 9, false, QColor(ERROR_COLOUR), parent);
    label->setWordWrap(true);
    label->setObjectName(QString::fromStdString("error_" + key));
    label->hide();
    errors_[key] = label;
    tab_of_[key] = tab;
    return label;
}

// The edit is made without a parent and gets one when add_field puts it into a form. Entering it
// in `edits_` is what lets the rest of the dialog find it by its key.
QLineEdit* SettingsDialog::line_edit(const std::string& key) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromStdString(key));
    // Numbers and single codes take a short field, lists of codes a longer one.
    bool list = false;
    for (const FormList& l : FORM_LISTS) list = list || key == l.key;
    // Widths are for scale 1 and grow with the density: at most 360 for a key found in FORM_LISTS,
    // 140 for any other. It is a maximum, so a narrow window can still shrink the field.
    edit->setMaximumWidth(scaled_px(list ? 360 : 140, scale_));
    edits_[key] = edit;
    return edit;
}

void SettingsDialog::add_field(QFormLayout* layout, const std::string& key, QWidget* field,
                               int tab) {
    // Line edits carry this name already; the date fields and the grouping box get theirs here.
    field->setObjectName(QString::fromStdString(key));
    auto* label = make_label(QString::fromStdString(setting_label(key)), 9, false,
                             QColor(STATUS_TEXT_COLOUR));
    // Ties the label to its field, so that a shortcut letter in the label's text would move the
    // focus to the field.
    label->setBuddy(field);
    layout->addRow(label, field);
    // Has to follow the row of the field itself: a field from line_edit has no parent until addRow
    // places it on the page, and the error label is to share that parent. The empty label text
    // puts the message in the field column, directly under the field.
    layout->addRow(QString(), error_label(key, tab, field->parentWidget()));
}

QWidget* SettingsDialog::sections_tab() {
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(QStringLiteral(
        "The rate, threshold and kind of each section code as it appears in the statement. "
        "A section left unconfirmed is flagged in the report until a TRACES justification "
        "report confirms its rate."), column, scale_);
    // The column count goes along separately because make_settings_table receives only a pointer
    // to the first column.
    sections_ = make_settings_table(SECTION_COLUMNS, static_cast<int>(std::size(SECTION_COLUMNS)),
                                    scale_, widget);
    sections_->setObjectName(QStringLiteral("sections"));
    // Stretch 1 gives the table the height left over by the hint, the error line and the buttons.
    column->addWidget(sections_, 1);
    // Problems of the whole table share this one line, under the key "sections"; no column has a
    // label of its own.
    column->addWidget(error_label("sections", SectionsTab, widget));
    QHBoxLayout* buttons = button_row(column);
    table_buttons(buttons, {{"add_section", "&Add section"}, {"remove_section", "&Remove section"}},
                  widget, scale_);
    connect(find_button(widget, "add_section"), &QPushButton::clicked, this, [this] {
        // The values stand in the order of SectionForm's members: the four texts are blank, the
        // threshold basis is "annual", the PAN type is the blank choice and the row starts as
        // confirmed. A change to the order of the members has to be repeated here.
        append_section_row(sections_, {"", "", "", "", "annual", "", true});
        edit_last_row(sections_);
    });
    connect(find_button(widget, "remove_section"), &QPushButton::clicked, this,
            [this] { remove_selected_rows(sections_); });
    return widget;
}

QWidget* SettingsDialog::line_edits_tab(const QString& hint,
                                        std::initializer_list<const char*> keys, int tab) {
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(hint, column, scale_);
    QFormLayout* form = form_layout(column, scale_);
    // One key serves as the object name, the entry in `edits_`, the entry in `errors_` and the
    // source of the label text, so a new setting of this kind needs only its key in the list of
    // its tab.
    for (const char* key : keys) add_field(form, key, line_edit(key), tab);
    column->addStretch(1);
    return widget;
}

QWidget* SettingsDialog::rates_tab() {
    return line_edits_tab(
        QStringLiteral("Rates in percent; interest in percent for each month or part of a month; "
                       "the late filing fee in rupees for each day."),
        {"higher_rate_no_pan", "nr_cess_percent", "interest_short_deduction_pm",
         "interest_short_payment_pm", "interest_late_deduction_pm", "interest_late_payment_pm",
         "late_fee_per_day"},
        RatesTab);
}

QWidget* SettingsDialog::dates_tab() {
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(QStringLiteral(
        "Leave the filing date unset to use the statement's file date, and the interest date "
        "unset to estimate interest up to the filing date plus the processing days."),
        column, scale_);
    QFormLayout* form = form_layout(column, scale_);
    add_field(form, "processing_days", line_edit("processing_days"), DatesTab);
    // The two date fields are kept in members of their own and not in `edits_`, which holds line
    // edits only; code that walks `edits_` does not meet them.
    filing_date_ = new OptionalDateEdit(widget);
    add_field(form, "filing_date", filing_date_, DatesTab);
    interest_date_ = new OptionalDateEdit(widget);
    add_field(form, "interest_calc_date", interest_date_, DatesTab);
    column->addStretch(1);
    return widget;
}

QWidget* SettingsDialog::codes_tab() {
    return line_edits_tab(QStringLiteral("Codes of the statement that the forecast looks for. "
                                         "Separate several codes with commas."),
                          {"government_deductor_types", "book_entry_mode_values",
                           "no_deduction_remarks_26q", "lower_deduction_remark", "pan_error_values"},
                          CodesTab);
}

QWidget* SettingsDialog::certificates_tab() {
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(QStringLiteral(
        "Lower-deduction certificates under section 395(1), one row each, numbered as the "
        "statement quotes them. Leave the limit empty for none; leave a date empty for no "
        "bound. Import reads your own CSV or Excel list of certificates."), column, scale_);
    certificates_ = make_settings_table(
        CERTIFICATE_COLUMNS, static_cast<int>(std::size(CERTIFICATE_COLUMNS)), scale_, widget);
    certificates_->setObjectName(QStringLiteral("certificates"));
    column->addWidget(certificates_, 1);
    column->addWidget(error_label("certificates", CertificatesTab, widget));
    // Starts hidden and empty, so it takes no room in the column until there is an import to
    // report on. It is separate from the error line above it, which belongs to the key
    // "certificates".
    import_note_ = make_label(QString(), 9, false, QColor(STATUS_TEXT_COLOUR), widget);
    import_note_->setObjectName(QStringLiteral("import_note"));
    import_note_->setWordWrap(true);
    import_note_->hide();
    column->addWidget(import_note_);
    QHBoxLayout* buttons = button_row(column);
    table_buttons(buttons,
                  {{"add_certificate", "A&dd certificate"},
                   {"remove_certificate", "R&emove certificate"},
                   {"import_certificates", "&Import list..."}},
                  widget, scale_);
    connect(find_button(widget, "add_certificate"), &QPushButton::clicked, this, [this] {
        // A default certificate gives a new row with an item in each of its six columns, the
        // number cell that edit_last_row opens among them.
        append_certificate_row(certificates_, {});
        edit_last_row(certificates_);
    });
    connect(find_button(widget, "remove_certificate"), &QPushButton::clicked, this,
            [this] { remove_selected_rows(certificates_); });
    connect(find_button(widget, "import_certificates"), &QPushButton::clicked, this,
            &SettingsDialog::choose_certificate_list);
    return widget;
}

QWidget* SettingsDialog::figures_tab() {
    QVBoxLayout* column = nullptr;
    QWidget* widget = page(QStringLiteral(
        "How the window, the summary and the report group the digits of amounts."), column,
        scale_);
    QFormLayout* form = form_layout(column, scale_);
    // Each entry has a sample as its text and the grouping constant as its item data. The constant
    // is the value of the setting; the sample only shows its effect, 1234567 appearing as
    // 1,234,567 or as 12,34,567.
    grouping_ = new QComboBox(widget);
    grouping_->addItem(QStringLiteral("International: 1,234,567.00"),
                       QString::fromLatin1(GROUPING_INTERNATIONAL));
    grouping_->addItem(QStringLiteral("Indian: 12,34,567.00"), QString::fromLatin1(GROUPING_INDIAN));
    grouping_->setMaximumWidth(scaled_px(260, scale_));
    add_field(form, "number_grouping", grouping_, FiguresTab);
    column->addStretch(1);
    return widget;
}

}  // namespace corvantis

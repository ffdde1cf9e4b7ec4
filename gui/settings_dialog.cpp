/*
 * Edits the settings file through a tabbed form and writes it only when the form passes its
 * checks. The text makes one round: read_settings_form fills a SettingsForm, set_form spreads it
 * over the fields and tables, form collects it again, form_problems judges it and
 * save_settings_form writes it. A problem's key finds its message label, its tab and, where there
 * is one, its edit field. An imported certificate list changes the table alone and reaches the
 * file through the same save.
 */
#include "gui/settings_dialog.hpp"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/error.hpp"
#include "base/utf8_path.hpp"
#include "gui/button_look.hpp"
#include "gui/optional_date_edit.hpp"
#include "gui/px.hpp"
#include "gui/settings_tables.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"
#include "panlist/certificate_list.hpp"
#include "settings/save_config.hpp"

namespace corvantis {

namespace {

constexpr const char* ERROR_FILL = "#FBE3E3";

QString joined(const std::vector<std::string>& list) {
    QStringList texts;
    for (const std::string& t : list) texts << QString::fromStdString(t);
    return texts.join(QStringLiteral(", "));
}

// The way back from joined: "a, , b" gives "a" and "b", and an empty field gives an empty list.
// Entries are trimmed, and a comma always separates, so an entry that holds one comes back as two.
std::vector<std::string> split(const QString& text) {
    std::vector<std::string> out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty()) out.push_back(part.trimmed().toStdString());
    return out;
}

// Gives QFileDialog::getOpenFileName, which takes further optional arguments, the four-argument
// shape the chooser is called with. The result is empty when the user cancels.
QString system_file_dialog(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filters) {
    return QFileDialog::getOpenFileName(parent, title, folder, filters);
}

}  // namespace

SettingsDialog::SettingsDialog(std::filesystem::path settings_file, QWidget* parent)
    : QDialog(parent),
      file_(std::move(settings_file)),
      scale_(density_scale(parent ? parent : this)),
      chooser_(system_file_dialog),
      tabs_(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("Settings: rates and certificates"));
    paint_background(this, QColor(BG));
    QFont font(UI_FONT);
    font.setPointSize(9);
    setFont(font);
    auto* column = new QVBoxLayout(this);
    const int m = scaled_px(14, scale_);
    column->setContentsMargins(m, m, m, m);
    column->setSpacing(scaled_px(8, scale_));
    auto* where = make_label(QStringLiteral("Settings file: ") + path_to_qt(file_), 9, false,
                             QColor(MUTED), this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(where);

    // The tabs are built before set_form runs at the end of the constructor, because set_form
    // writes straight into their fields and tables.
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->addTab(sections_tab(), QStringLiteral("Sections"));
    tabs_->addTab(rates_tab(), QStringLiteral("Rates and fees"));
    tabs_->addTab(dates_tab(), QStringLiteral("Dates"));
    tabs_->addTab(codes_tab(), QStringLiteral("Codes"));
    tabs_->addTab(certificates_tab(), QStringLiteral("Certificates"));
    tabs_->addTab(figures_tab(), QStringLiteral("Figures"));
    column->addWidget(tabs_, 1);

    status_ = make_label(QString(), 9, false, QColor("#C00000"), this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    status_->hide();
    column->addWidget(status_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = make_button(QStringLiteral("&Cancel"), ButtonStyle::Ordinary, scale_, this);
    save_button_ = make_button(QStringLiteral("&Save"), ButtonStyle::Accent, scale_, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    save_button_->setObjectName(QStringLiteral("save"));
    // As the default button, Save is also what Enter presses.
    save_button_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save_button_);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_button_, &QPushButton::clicked, this, &SettingsDialog::save_and_close);

    resize(scaled_px(900, scale_), scaled_px(600, scale_));
    try {
        set_form(read_settings_form(file_));
    } catch (const Error& e) {
        // The form still opens, filled with defaults, but with Save switched off the user cannot
        // write those defaults over a file that could not be read.
        set_form(default_settings_form());
        status_->setText(QStringLiteral("The settings file cannot be read, so it cannot be saved "
                                        "from here; correct or remove it first.\n") +
                         message_text(e.what()));
        status_->show();
        save_button_->setEnabled(false);
    }
}

void SettingsDialog::set_file_chooser(FileChooser chooser) {
    chooser_ = std::move(chooser);
}

void SettingsDialog::set_form(const SettingsForm& form) {
    set_section_rows(sections_, form.sections);
    set_certificate_rows(certificates_, form.certificates);
    // Each entry pairs an edit's key with a pointer to the form's member, so form can walk the
    // same table the other way. A key without an edit makes at() throw, so an entry added to
    // FORM_NUMBERS or FORM_LISTS needs its edit too.
    for (const FormText& t : FORM_NUMBERS)
        edits_.at(t.key)->setText(QString::fromStdString(form.*t.field));
    edits_.at("lower_deduction_remark")
        ->setText(QString::fromStdString(form.lower_deduction_remark));
    for (const FormList& l : FORM_LISTS) edits_.at(l.key)->setText(joined(form.*l.field));
    filing_date_->set_text(QString::fromStdString(form.filing_date));
    interest_date_->set_text(QString::fromStdString(form.interest_calc_date));
    const QString grouping = QString::fromStdString(form.number_grouping);
    // A grouping that is not among the choices is added as one, so that form hands it back
    // unchanged. Without this, findData would give -1, nothing would be selected and form would
    // read an empty text.
    if (grouping_->findData(grouping) < 0) grouping_->addItem(grouping, grouping);
    grouping_->setCurrentIndex(grouping_->findData(grouping));
}

// The numbers are taken as the text typed, without parsing, so a mistyped one reaches
// form_problems as the user wrote it. The grouping comes from the item's data, not from its
// caption.
SettingsForm SettingsDialog::form() const {
    SettingsForm form;
    form.sections = section_rows(sections_);
    form.certificates = certificate_rows(certificates_);
    for (const FormText& t : FORM_NUMBERS) form.*t.field = edits_.at(t.key)->text().toStdString();
    form.lower_deduction_remark = edits_.at("lower_deduction_remark")->text().toStdString();
    for (const FormList& l : FORM_LISTS) form.*l.field = split(edits_.at(l.key)->text());
    form.filing_date = filing_date_->text().toStdString();
    form.interest_calc_date = interest_date_->text().toStdString();
    form.number_grouping = grouping_->currentData().toString().toStdString();
    return form;
}

QStringList SettingsDialog::shown_problems() const {
    return shown_;
}

void SettingsDialog::clear_problems() {
    shown_.clear();
    for (auto& [key, label] : errors_) {
        label->clear();
        label->hide();
    }
    for (auto& [key, edit] : edits_) edit->setStyleSheet(QString());
    // Marks are cleared from every cell, not only those marked last time. A cell that was never
    // given an item returns null and has no mark to clear; an empty brush brings back the table's
    // own background.
    for (QTableWidget* table : {sections_, certificates_})
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                if (QTableWidgetItem* item = table->item(r, c)) {
                    item->setBackground(QBrush());
                    item->setToolTip(QString());
                }
    status_->hide();
}

// The problem's row must be set, since it is read without a check; show_problems tests it first. A
// field that is no column, or a row beyond the table, gets no mark, but its message still appears
// in the label of its key.
void SettingsDialog::mark_cell(QTableWidget* table, const FormProblem& problem) {
    const bool sections = table == sections_;
    const int column =
        sections ? column_of(SECTION_COLUMNS, static_cast<int>(std::size(SECTION_COLUMNS)),
                             problem.field)
                 : column_of(CERTIFICATE_COLUMNS, static_cast<int>(std::size(CERTIFICATE_COLUMNS)),
                             problem.field);
    const int row = static_cast<int>(*problem.row);
    if (column < 0 || row >= table->rowCount()) return;
    QTableWidgetItem* item = table->item(row, column);
    // An empty cell may have no item, and colour and tooltip need one to sit on.
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setBackground(QColor(ERROR_FILL));
    item->setToolTip(QString::fromStdString(problem.message));
}

// The list must not be empty, because its first problem decides which tab opens. The messages add
// to shown_, so clear_problems has to come first, as it does in save.
void SettingsDialog::show_problems(const std::vector<FormProblem>& problems) {
    // Grouped by key because each key has a single label: two problems in "sections" and one in
    // another key fill two labels, the first with two lines, while the status counts 3.
    std::map<std::string, QStringList> by_key;
    for (const FormProblem& p : problems) {
        const QString message = QString::fromStdString(p.message);
        shown_ << message;
        by_key[p.key] << message;
        if (p.row && p.key == "sections") mark_cell(sections_, p);
        if (p.row && p.key == "certificates") mark_cell(certificates_, p);
        if (const auto edit = edits_.find(p.key); edit != edits_.end())
            edit->second->setStyleSheet(
                QStringLiteral("QLineEdit { background: %1; }").arg(ERROR_FILL));
    }
    for (const auto& [key, messages] : by_key) {
        QLabel* label = errors_.at(key);
        label->setText(messages.join(QLatin1Char('\n')));
        label->show();
    }
    tabs_->setCurrentIndex(tab_of_.at(problems.front().key));
    status_->setText(
        problems.size() == 1
            ? QStringLiteral("Not saved: one field needs correcting.")
            : QStringLiteral("Not saved: %1 fields need correcting.").arg(problems.size()));
    status_->show();
    emit problems_shown(shown_);
}

bool SettingsDialog::save() {
    clear_problems();
    // The form is collected once, so what is written is exactly what was checked.
    const SettingsForm now = form();
    if (const std::vector<FormProblem> problems = form_problems(now); !problems.empty()) {
        show_problems(problems);
        return false;
    }
    try {
        save_settings_form(file_, now);
        set_form(read_settings_form(file_));  // the fields as the file now holds them
    } catch (const Error& e) {
        status_->setText(QStringLiteral("Not saved: ") + message_text(e.what()));
        status_->show();
        return false;
    }
    // Sent after the file is written and read back, so a listener that loads the file finds the
    // new settings.
    emit saved(path_to_qt(file_));
    return true;
}

void SettingsDialog::save_and_close() {
    // When saving fails the dialog stays open, with the marks and the reason still shown.
    if (save()) accept();
}

void SettingsDialog::choose_certificate_list() {
    const QString path =
        chooser_(this, QStringLiteral("Choose the list of certificates"), QString(),
                 QStringLiteral("Certificate list (*.csv *.xlsx);;All files (*.*)"));
    if (!path.isEmpty()) import_certificates(path);
}

void SettingsDialog::import_certificates(const QString& path) {
    tabs_->setCurrentIndex(tab_of_.at("certificates"));
    CertificateList list;
    try {
        // The list is read whole before the table is touched, so a failed read leaves the table as
        // it was.
        list = read_certificate_list(qt_to_path(path));
    } catch (const Error& e) {
        import_note_->setText(QStringLiteral("Nothing imported: ") + message_text(e.what()));
        import_note_->show();
        // Sent on failure too, with a count of 0, so a listener hears the end of the import either
        // way.
        emit certificates_imported(0, {});
        return;
    }
    const int replaced = merge_certificates(certificates_, list.certificates);
    const int count = static_cast<int>(list.certificates.size());
    // The file name is put in last, so that a "%1" within it is not taken for a place to fill.
    // With 3 certificates read, 1 of them replaced, and 2 rows left out, the note begins "Imported
    // 3 certificates from list.csv (1 already in the table, replaced). 2 rows left out:", then
    // gives one line for each such row.
    QString note = QStringLiteral("Imported %1 certificate%2 from %3")
                       .arg(count)
                       .arg(count == 1 ? "" : "s")
                       .arg(QFileInfo(path).fileName());
    if (replaced > 0) note += QStringLiteral(" (%1 already in the table, replaced)").arg(replaced);
    QStringList left_out;
    for (const std::string& p : list.problems) left_out << QString::fromStdString(p);
    if (!left_out.isEmpty())
        note += QStringLiteral(". %1 row%2 left out:\n")
                    .arg(left_out.size())
                    .arg(left_out.size() == 1 ? "" : "s") +
                left_out.join(QLatin1Char('\n'));
    else
        note += QLatin1Char('.');
    note += QStringLiteral("\nCheck them and click Save to keep them.");
    import_note_->setText(note);
    import_note_->show();
    emit certificates_imported(count, left_out);
}

}  // namespace corvantis

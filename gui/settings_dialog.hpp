// The settings dialog: every setting of the settings file in tabs (sections, rates and fees,
// dates, code lists, certificates, figures), checked field by field and saved through the
// settings library, so that no one has to edit the file by hand.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "settings/form_problems.hpp"
#include "settings/settings_form.hpp"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace corvantis {

class OptionalDateEdit;

// Asks for a file to open: parent, title, starting folder, filters; "" when cancelled.
using FileChooser =
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;

class SettingsDialog : public QDialog {
    Q_OBJECT
  public:
    // Shows the settings of `settings_file` (the built-in ones when it does not exist yet).
    explicit SettingsDialog(std::filesystem::path settings_file, QWidget* parent = nullptr);

    // The settings as the fields now hold them.
    SettingsForm form() const;
    // Puts `form` into the fields.
    void set_form(const SettingsForm& form);
    // The messages of the problems shown now, in the order of the fields.
    QStringList shown_problems() const;
    // Replaces the system's file dialog (tests, screenshots).
    void set_file_chooser(FileChooser chooser);

  public slots:
    // Checks the fields and writes the settings file; false, with every problem shown beside
    // its field and the file untouched, when a field is wrong or the file cannot be written.
    bool save();
    // Reads the certificate list at `path` into the certificate table: a number already in the
    // table is replaced, a new one added; the rows left out are listed under the table.
    void import_certificates(const QString& path);

  signals:
    void saved(const QString& settings_file);
    void problems_shown(const QStringList& messages);
    void certificates_imported(int count, const QStringList& left_out);

  private:
    // A tab of one line edit for each of `keys`, under `hint`.
    QWidget* line_edits_tab(const QString& hint, std::initializer_list<const char*> keys, int tab);
    QWidget* sections_tab();
    QWidget* rates_tab();
    QWidget* dates_tab();
    QWidget* codes_tab();
    QWidget* certificates_tab();
    QWidget* figures_tab();
    // Adds the field of `key` under its label, with its error line below it.
    void add_field(QFormLayout* layout, const std::string& key, QWidget* field, int tab);
    QLabel* error_label(const std::string& key, int tab, QWidget* parent);
    QLineEdit* line_edit(const std::string& key);
    void choose_certificate_list();
    void clear_problems();
    void show_problems(const std::vector<FormProblem>& problems);
    void mark_cell(QTableWidget* table, const FormProblem& problem);
    void save_and_close();

    std::filesystem::path file_;
    double scale_;
    FileChooser chooser_;
    QTabWidget* tabs_;
    QTableWidget* sections_ = nullptr;
    QTableWidget* certificates_ = nullptr;
    std::map<std::string, QLineEdit*> edits_;  // numbers, code lists and the remark, by key
    OptionalDateEdit* filing_date_ = nullptr;
    OptionalDateEdit* interest_date_ = nullptr;
    QComboBox* grouping_ = nullptr;
    std::map<std::string, QLabel*> errors_;  // by key
    std::map<std::string, int> tab_of_;      // by key
    QLabel* import_note_ = nullptr;
    QLabel* status_ = nullptr;  // why the file was not saved or read
    QPushButton* save_button_ = nullptr;
    QStringList shown_;
};

}  // namespace corvantis

/*
 * Builds the section and certificate tables and carries rows between them and the form structs.
 * Cells are found by field name through column_of, so the column arrays alone decide the order on
 * screen. Plain fields live in table items, the two choices of a section in combo boxes set into
 * cells, and its confirmation in a checkable item; each kind is read back by its own helper.
 * Values pass through as text and are not checked here. An import goes through merge_certificates,
 * which rewrites or appends rows in place, whereas the set functions empty the table first.
 */
#include "gui/settings_tables.hpp"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>
#include <set>

#include "gui/px.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

struct Choice {
    const char* value;  // as the settings write it
    const char* shown;
};
constexpr Choice BASIS_CHOICES[] = {{"annual", "Annual total"}, {"per_txn", "Each payment"}};
constexpr Choice PAN_TYPE_CHOICES[] = {
    {"", "Any PAN"}, {"individual", "Individual/HUF only"}, {"non_individual", "Others only"}};

constexpr int SECTION_COUNT = static_cast<int>(std::size(SECTION_COLUMNS));
constexpr int CERTIFICATE_COUNT = static_cast<int>(std::size(CERTIFICATE_COLUMNS));

// `field` must be spelt as in SECTION_COLUMNS; any other name gives -1, which is no column of the
// table.
int section_column(std::string_view field) {
    return column_of(SECTION_COLUMNS, SECTION_COUNT, field);
}
int certificate_column(std::string_view field) {
    return column_of(CERTIFICATE_COLUMNS, CERTIFICATE_COUNT, field);
}

// A combo box of `choices` showing `value`; a value of none of them is offered as it stands.
template <std::size_t N>
QComboBox* choice_box(const Choice (&choices)[N], const std::string& value, QWidget* parent) {
    // The shown text and the stored value travel together in each entry, the value as item data. A
    // value outside the choices is added as an entry of its own, so that showing a row and reading
    // it back does not change it: "monthly" among the two basis choices is not found, becomes the
    // third entry and is selected at index 2.
    auto* box = new QComboBox(parent);
    for (const Choice& c : choices)
        box->addItem(QString::fromUtf8(c.shown), QString::fromUtf8(c.value));
    int at = box->findData(QString::fromStdString(value));
    if (at < 0) {
        box->addItem(QString::fromStdString(value), QString::fromStdString(value));
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
    return box;
}

// The table owns the new item and deletes the one it replaces, so this serves both fresh rows and
// rows being overwritten.
void set_text(QTableWidget* table, int row, int column, const std::string& text) {
    table->setItem(row, column, new QTableWidgetItem(QString::fromStdString(text)));
}

// A cell that never got an item has a null one and reads as empty text.
std::string text_at(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

// Reads the item data and not the text on screen: a box showing "Annual total" gives "annual". A
// cell without a combo box gives empty text.
std::string choice_at(const QTableWidget* table, int row, int column) {
    const auto* box = qobject_cast<const QComboBox*>(table->cellWidget(row, column));
    return box ? box->currentData().toString().toStdString() : std::string();
}

// Overwrites all six cells of a row that must already exist; shared by appending and by replacing
// on import.
void fill_certificate_row(QTableWidget* table, int row, const CertificateForm& c) {
    set_text(table, row, certificate_column("number"), c.number);
    set_text(table, row, certificate_column("rate"), c.rate);
    set_text(table, row, certificate_column("limit"), c.limit);
    set_text(table, row, certificate_column("consumed_before"), c.consumed_before);
    set_text(table, row, certificate_column("from"), c.from);
    set_text(table, row, certificate_column("to"), c.to);
}

}  // namespace

int column_of(const TableColumn* columns, int count, std::string_view field) {
    for (int i = 0; i < count; ++i)
        if (columns[i].field == field) return i;
    return -1;
}

QTableWidget* make_settings_table(const TableColumn* columns, int count, double scale,
                                  QWidget* parent) {
    auto* table = new QTableWidget(0, count, parent);
    QStringList headings;
    for (int i = 0; i < count; ++i) headings << QString::fromUtf8(columns[i].heading);
    table->setHorizontalHeaderLabels(headings);
    for (int i = 0; i < count; ++i) table->setColumnWidth(i, scaled_px(columns[i].width, scale));
    // The last column fills the remaining width, so the width given for it in the column array
    // does not fix its size.
    table->horizontalHeader()->setStretchLastSection(true);
    // The headers in the window's font too: on Windows they would take the system's.
    QFont font(UI_FONT);
    font.setPointSize(9);
    table->horizontalHeader()->setFont(font);
    table->verticalHeader()->setFont(font);
    table->verticalHeader()->setDefaultSectionSize(scaled_px(26, scale));
    // A click on any cell selects its whole row. remove_selected_rows depends on this, because
    // selectedRows() reports only rows that are selected in full.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAlternatingRowColors(true);
    return table;
}

void append_section_row(QTableWidget* table, const SectionForm& s) {
    // The count before the insertion is the index of the new row.
    const int row = table->rowCount();
    table->insertRow(row);
    set_text(table, row, section_column("code"), s.code);
    set_text(table, row, section_column("desc"), s.desc);
    set_text(table, row, section_column("rate"), s.rate);
    set_text(table, row, section_column("threshold"), s.threshold);
    table->setCellWidget(row, section_column("threshold_basis"),
                         choice_box(BASIS_CHOICES, s.threshold_basis, table));
    table->setCellWidget(row, section_column("pan_type"),
                         choice_box(PAN_TYPE_CHOICES, s.pan_type, table));
    auto* confirmed = new QTableWidgetItem;
    // Without the editable flag the cell takes a tick but no typed text.
    confirmed->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    confirmed->setCheckState(s.confirmed ? Qt::Checked : Qt::Unchecked);
    table->setItem(row, section_column("confirmed"), confirmed);
}

void set_section_rows(QTableWidget* table, const std::vector<SectionForm>& rows) {
    // Dropping to no rows also deletes the old items and combo boxes, so nothing of the earlier
    // rows remains.
    table->setRowCount(0);
    for (const SectionForm& s : rows) append_section_row(table, s);
}

std::vector<SectionForm> section_rows(const QTableWidget* table) {
    std::vector<SectionForm> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        SectionForm s;
        s.code = text_at(table, r, section_column("code"));
        s.desc = text_at(table, r, section_column("desc"));
        s.rate = text_at(table, r, section_column("rate"));
        s.threshold = text_at(table, r, section_column("threshold"));
        s.threshold_basis = choice_at(table, r, section_column("threshold_basis"));
        s.pan_type = choice_at(table, r, section_column("pan_type"));
        const QTableWidgetItem* confirmed = table->item(r, section_column("confirmed"));
        // A row without this item counts as confirmed, the same state a newly added section gets.
        s.confirmed = !confirmed || confirmed->checkState() == Qt::Checked;
        rows.push_back(std::move(s));
    }
    return rows;
}

void append_certificate_row(QTableWidget* table, const CertificateForm& c) {
    const int row = table->rowCount();
    table->insertRow(row);
    fill_certificate_row(table, row, c);
}

void set_certificate_rows(QTableWidget* table, const std::vector<CertificateForm>& rows) {
    table->setRowCount(0);
    for (const CertificateForm& c : rows) append_certificate_row(table, c);
}

std::vector<CertificateForm> certificate_rows(const QTableWidget* table) {
    std::vector<CertificateForm> rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows.push_back({text_at(table, r, certificate_column("number")),
                        text_at(table, r, certificate_column("rate")),
                        text_at(table, r, certificate_column("limit")),
                        text_at(table, r, certificate_column("consumed_before")),
                        text_at(table, r, certificate_column("from")),
                        text_at(table, r, certificate_column("to"))});
    return rows;
}

// Works through the list in order, and rows appended on the way are searched for the later entries
// too. Two new entries with the number AB12C therefore leave one row, holding the second entry,
// and a return value of 1.
int merge_certificates(QTableWidget* table, const std::vector<ListedCertificate>& listed) {
    int replaced = 0;
    const int number = certificate_column("number");
    for (const ListedCertificate& l : listed) {
        const CertificateForm c{l.number, l.rate, l.limit, l.consumed_before, l.from, l.to};
        int found = -1;
        // Only the table's side is trimmed and put in upper case: a typed " ab12c " matches a
        // listed AB12C, while the listed number is compared as it stands. The search stops at the
        // first match, so a further row with the same number is left alone.
        for (int r = 0; r < table->rowCount() && found < 0; ++r)
            if (QString::fromStdString(text_at(table, r, number)).trimmed().toUpper() ==
                QString::fromStdString(l.number))
                found = r;
        if (found < 0) {
            append_certificate_row(table, c);
        } else {
            // The whole row takes the listed values, the spelling of the number and any figures
            // typed by hand included.
            fill_certificate_row(table, found, c);
            ++replaced;
        }
    }
    return replaced;
}

void remove_selected_rows(QTableWidget* table) {
    // Row numbers are sorted from high to low, since removing a row moves those below it up. With
    // rows 1 and 3 selected, removing 1 first would turn 3 into 2 and the wrong row would go.
    std::set<int, std::greater<>> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows()) rows.insert(index.row());
    // In an empty table the current row is -1, and nothing is removed.
    if (rows.empty() && table->currentRow() >= 0) rows.insert(table->currentRow());
    for (const int r : rows) table->removeRow(r);
}

}  // namespace corvantis

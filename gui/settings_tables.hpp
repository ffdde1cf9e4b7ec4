// The two tables of the settings dialog, sections and certificates: their columns, and moving
// rows between a table and the settings form.
#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "panlist/certificate_list.hpp"
#include "settings/settings_form.hpp"

class QTableWidget;
class QWidget;

namespace corvantis {

struct TableColumn {
    std::string_view field;  // the form's field, as problems name it
    const char* heading;
    int width;  // in unscaled pixels
};

inline constexpr TableColumn SECTION_COLUMNS[] = {
    {"code", "Code", 60},
    {"desc", "Description", 200},
    {"rate", "Rate (%)", 70},
    {"threshold", "Threshold (Rs)", 100},
    {"threshold_basis", "Threshold basis", 120},
    {"pan_type", "PAN type", 150},
    {"confirmed", "Confirmed", 80},
};

inline constexpr TableColumn CERTIFICATE_COLUMNS[] = {
    {"number", "Certificate number", 150},
    {"rate", "Rate (%)", 70},
    {"limit", "Limit (Rs)", 110},
    {"consumed_before", "Consumed before (Rs)", 140},
    {"from", "Valid from (YYYY-MM-DD)", 165},
    {"to", "Valid to (YYYY-MM-DD)", 150},
};

// A table with the columns given, sized for the density `scale`.
QTableWidget* make_settings_table(const TableColumn* columns, int count, double scale,
                                  QWidget* parent);
// The column of `field`, or -1.
int column_of(const TableColumn* columns, int count, std::string_view field);

void set_section_rows(QTableWidget* table, const std::vector<SectionForm>& rows);
std::vector<SectionForm> section_rows(const QTableWidget* table);
// Appends a row (a new section: annual threshold, any PAN, confirmed).
void append_section_row(QTableWidget* table, const SectionForm& row);

void set_certificate_rows(QTableWidget* table, const std::vector<CertificateForm>& rows);
std::vector<CertificateForm> certificate_rows(const QTableWidget* table);
void append_certificate_row(QTableWidget* table, const CertificateForm& row);

// Puts the listed certificates into the table: a number already in it has its row replaced,
// a new one is appended. Returns how many rows were replaced.
int merge_certificates(QTableWidget* table, const std::vector<ListedCertificate>& listed);

// Removes the selected rows (or the current one).
void remove_selected_rows(QTableWidget* table);

}  // namespace corvantis

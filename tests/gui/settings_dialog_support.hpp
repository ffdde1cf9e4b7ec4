// Driving the settings dialog in tests: its tables' cells, fields and buttons by name.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "gui/settings_dialog.hpp"
#include "gui_test_support.hpp"

namespace corvantis::test {

// The row whose first cell holds `key` in `table`, or -1.
inline int row_of(QTableWidget* table, const QString& key) {
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->text() == key) return r;
    return -1;
}

// Types `text` into a table cell as the user would (the cell's editor commits it).
inline void type_cell(QTableWidget* table, int row, int column, const QString& text) {
    if (!table->item(row, column)) table->setItem(row, column, new QTableWidgetItem);
    table->item(row, column)->setText(text);
}

// Types `texts` into the cells of a table row, from the first column on.
inline void type_row(QTableWidget* table, int row, const QStringList& texts) {
    for (int c = 0; c < texts.size(); ++c) type_cell(table, row, c, texts[c]);
}

inline QTableWidget* table(SettingsDialog& dialog, const char* name) {
    return find<QTableWidget>(&dialog, name);
}

// Types `text` into the line edit of the setting `key`.
inline void type(SettingsDialog& dialog, const char* key, const QString& text) {
    QLineEdit* edit = find<QLineEdit>(&dialog, key);
    ASSERT_NE(edit, nullptr) << key;
    edit->setText(text);
}

inline void click(SettingsDialog& dialog, const char* name) {
    QPushButton* button = find<QPushButton>(&dialog, name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

}  // namespace corvantis::test

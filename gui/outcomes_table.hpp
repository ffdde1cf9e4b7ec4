// The result of a run of several statements: how many were forecast, one line per statement
// with its form, tax year, figures (and its tax-year group when the run was taken by tax year)
// and buttons to open its report and its folder, and the run's portfolio workbook.
#pragma once

#include <QWidget>
#include <filesystem>

#include "batch/run_statements.hpp"
#include "gui/button_look.hpp"

class QGridLayout;

namespace corvantis {

class ElidedLabel;

class OutcomesTable : public QWidget {
    Q_OBJECT

  public:
    // The lines of `end`'s outcomes, in the order run, and its portfolio (or why there is none).
    OutcomesTable(const RunEnd& end, double scale, QWidget* parent);

  signals:
    // A statement's report or the portfolio is to be opened.
    void open_clicked(const std::filesystem::path& file);
    // A statement's report is to be shown in its folder.
    void show_in_folder_clicked(const std::filesystem::path& file);

  private:
    // n scaled pixels at the window's density.
    int px(double n) const;
    QWidget* heading(const RunEnd& end);
    QWidget* table(const RunEnd& end);
    void add_line(QGridLayout* grid, int row, const StatementOutcome& outcome);
    void add_error(QGridLayout* grid, int row, const StatementOutcome& outcome);
    void add_figures(QGridLayout* grid, int row, const StatementOutcome& outcome);
    QWidget* portfolio_bar(const RunEnd& end);
    FlatButton* compact_button(const QString& text, QWidget* parent);
    ElidedLabel* name_label(const QString& text, bool bold, const QColor& colour, QWidget* parent);

    double scale_;
    bool groups_ = false;  // the run was taken by tax year: the "Group" column is shown
};

}  // namespace corvantis

// The result of a run of several statements: how many were forecast, one line per statement
// with its figures and a button to open its report, and the run's portfolio workbook.
#pragma once

#include <QWidget>
#include <filesystem>

#include "batch/run_statements.hpp"
#include "gui/button_look.hpp"

class QGridLayout;

namespace corvantis {

class OutcomesTable : public QWidget {
    Q_OBJECT

  public:
    // The lines of `end`'s outcomes, in the order run, and its portfolio (or why there is none).
    OutcomesTable(const RunEnd& end, double scale, QWidget* parent);

  signals:
    // A statement's report or the portfolio is to be opened.
    void open_clicked(const std::filesystem::path& file);

  private:
    // n scaled pixels at the window's density.
    int px(double n) const;
    QWidget* heading(const RunEnd& end);
    QWidget* table(const RunEnd& end);
    void add_line(QGridLayout* grid, int row, const StatementOutcome& outcome);
    void add_error(QGridLayout* grid, int row, const StatementOutcome& outcome);
    void add_figures(QGridLayout* grid, int row, const StatementOutcome& outcome);
    QWidget* portfolio_bar(const RunEnd& end);
    FlatButton* open_button(const QString& text, ButtonStyle style,
                            const std::filesystem::path& file, QWidget* parent);

    double scale_;
};

}  // namespace corvantis

// The result of one statement: the deductor, the info line, the verdict's banner, the eight
// figure tiles, and the buttons that open the report and its folder beside the report's name.
#pragma once

#include <QWidget>
#include <filesystem>

#include "forecast/result.hpp"
#include "run/report_totals.hpp"

class QBoxLayout;

namespace corvantis {

class SingleResult : public QWidget {
    Q_OBJECT

  public:
    // The view of `result` with its `totals`, whose report is `report` (empty: no name shown).
    SingleResult(const Result& result, const ReportTotals& totals,
                 const std::filesystem::path& report, double scale, QWidget* parent);

  signals:
    void open_report_clicked();
    void open_folder_clicked();

  private:
    // n scaled pixels at the window's density.
    int px(double n) const;
    void add_heading(QBoxLayout* column, const Result& result);
    QWidget* tile_grid(const ReportTotals& totals, DigitGrouping grouping);
    void add_interest_line(QBoxLayout* column, const Result& result, const ReportTotals& totals);
    QWidget* report_bar(const std::filesystem::path& report);

    double scale_;
};

}  // namespace corvantis

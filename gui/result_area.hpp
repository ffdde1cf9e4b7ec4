// The results card's content: the placeholder, a forecast's result (one statement or several),
// or the red banner of a forecast that failed. While a new forecast works, what it shows is
// dimmed, so that no figures pass for the new forecast's.
#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>

#include "batch/run_statements.hpp"
#include "forecast/result.hpp"
#include "run/report_totals.hpp"

namespace corvantis {

class ResultArea : public QWidget {
    Q_OBJECT

  public:
    // Shows the placeholder; `scale` is the density scale.
    ResultArea(double scale, QWidget* parent);

    // "Select a file and click Generate Forecast to see the result here.", centred.
    void show_placeholder();
    // The result view of `result` with its `totals`, whose report is `report`.
    void show_result(const Result& result, const ReportTotals& totals,
                     const std::filesystem::path& report);
    // The lines of a run of several statements and its portfolio.
    void show_outcomes(const RunEnd& end);
    // The red banner alone: "Could not process this file.", then `message` on the next line.
    void show_failure(const QString& message);
    // Dims what is shown, and switches its buttons off, while `stale`.
    void set_stale(bool stale);

  signals:
    void open_report_clicked();
    void open_folder_clicked();
    // A report of the several statements, or their portfolio, is to be opened.
    void open_clicked(const std::filesystem::path& file);
    // A report of the several statements is to be shown in its folder.
    void show_in_folder_clicked(const std::filesystem::path& file);

  private:
    // Removes and destroys what is shown, then shows `content` filling the area.
    void replace(QWidget* content);

    double scale_;
    QWidget* content_ = nullptr;
};

}  // namespace corvantis

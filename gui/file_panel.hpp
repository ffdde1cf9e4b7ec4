// The file card's content: the path entry and "Browse...", the line naming the PAN status list
// with "Choose..." and "Clear", "Generate Forecast" with its note, the progress bar and "Cancel"
// while a forecast runs, and the choice to take several statements by tax year. Tab goes
// through them in that order.
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace corvantis {

class FlatButton;

class FilePanel : public QWidget {
    Q_OBJECT

  public:
    // `scale` is the density scale.
    FilePanel(double scale, QWidget* parent);

    // Shows `text` (the chosen statement, or how many) in the path entry.
    void set_path_text(const QString& text);
    QString path_text() const;
    // `count` statements are chosen: "Generate Forecast" is enabled, and the tax-year choice is
    // offered when there are several.
    void set_chosen(int count);
    // Whether several statements are to run by tax year.
    bool by_tax_year() const;
    // While a forecast runs, "Browse...", "Generate Forecast" and the tax-year choice are off,
    // and the progress bar (at 0) and "Cancel" are shown; afterwards the reverse.
    void set_running(bool running);
    // The progress bar at `steps` of PROGRESS_STEPS, or busy when the measure is unknown.
    void show_progress(int steps);
    void show_busy();
    // "Cancel" was clicked: it is switched off until the run has stopped.
    void set_cancelling();
    // The PAN status list chosen (its file name, the full path in the tooltip), or none ("").
    void set_pan_status(const QString& name, const QString& path = {});

  signals:
    void browse_clicked();
    void generate_clicked();
    void cancel_clicked();
    void pan_status_chosen();   // "Choose..." of the PAN status line
    void pan_status_cleared();  // "Clear"

  private:
    // n scaled pixels at the window's density.
    int px(double n) const;
    QLayout* path_row();
    QLayout* run_row();
    QWidget* run_progress();
    QCheckBox* tax_year_box();
    QLayout* pan_status_row();
    void set_focus_order();

    double scale_;
    int chosen_ = 0;
    QLineEdit* entry_ = nullptr;
    FlatButton* browse_ = nullptr;
    FlatButton* run_ = nullptr;
    QWidget* progress_area_ = nullptr;  // the progress bar and "Cancel"
    QProgressBar* bar_ = nullptr;
    FlatButton* cancel_ = nullptr;
    QCheckBox* tax_year_ = nullptr;
    QLabel* pan_status_ = nullptr;
    FlatButton* choose_list_ = nullptr;
    FlatButton* clear_list_ = nullptr;
    bool has_list_ = false;
};

}  // namespace corvantis

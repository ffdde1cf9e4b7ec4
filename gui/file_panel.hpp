// The file card's content: the path entry and "Browse...", "Generate Forecast" with its note,
// the progress bar and "Cancel" while a forecast runs, and the choice to take several statements
// by tax year; the PAN status list chosen from its context menu (right-click), named under the
// path while one is chosen.
#pragma once

#include <QString>
#include <QWidget>

class QAction;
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
    // The progress bar at `fraction` (0 to 1) of the run, or busy when the measure is unknown.
    void show_progress(double fraction);
    void show_busy();
    // "Cancel" was clicked: it is switched off until the run has stopped.
    void set_cancelling();
    // The PAN status list chosen (its file name), or none ("": nothing is shown for it).
    void set_pan_status(const QString& name);

  signals:
    void browse_clicked();
    void generate_clicked();
    void cancel_clicked();
    void pan_status_chosen();   // "Choose PAN status list..." of the context menu
    void pan_status_cleared();  // "Use no PAN status list"

  private:
    // n scaled pixels at the window's density.
    int px(double n) const;
    QLayout* path_row();
    QLayout* run_row();
    QWidget* run_progress();
    QCheckBox* tax_year_box();
    QLabel* pan_status_line();
    void add_pan_status_actions();

    double scale_;
    int chosen_ = 0;
    QLineEdit* entry_ = nullptr;
    FlatButton* browse_ = nullptr;
    FlatButton* run_ = nullptr;
    QWidget* progress_area_ = nullptr;  // the progress bar and "Cancel"
    QProgressBar* bar_ = nullptr;
    FlatButton* cancel_ = nullptr;
    QCheckBox* tax_year_ = nullptr;
    QLabel* pan_status_ = nullptr;  // shown only while a list is chosen
    QAction* choose_list_ = nullptr;
    QAction* clear_list_ = nullptr;
};

}  // namespace corvantis

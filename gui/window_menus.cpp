// The main window's menu bar, its recent statements and the keys that work anywhere in it.
#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "gui/corvantis_app.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

// "(not found)" after a recent statement that is no longer where it was.
constexpr const char* NOT_FOUND = " (not found)";

}  // namespace

// Must run before enable_choices and fill_recent_menu, which use the recent_menu_ and
// clear_list_action_ set here. The object names are how findChild reaches a menu or action, so
// they stay the same even if the visible text changes.
void CorvantisApp::build_menus() {
    // The window's face at 9 pt, the menus' too.
    QFont font(UI_FONT);
    font.setPointSize(9);
    menuBar()->setFont(font);
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menu_file"));
    QAction* open =
        file->addAction(QStringLiteral("&Open statements..."), this, &CorvantisApp::browse);
    open->setShortcut(QKeySequence::Open);
    open->setObjectName(QStringLiteral("action_open"));
    recent_menu_ = file->addMenu(QStringLiteral("&Recent statements"));
    recent_menu_->setObjectName(QStringLiteral("menu_recent"));
    // Looked at anew each time it opens: a statement moved meanwhile shows "(not found)".
    connect(recent_menu_, &QMenu::aboutToShow, this, &CorvantisApp::fill_recent_menu);
    file->addSeparator();
    QAction* choose_list = file->addAction(QStringLiteral("&Choose PAN status list..."), this,
                                           &CorvantisApp::choose_pan_status);
    choose_list->setObjectName(QStringLiteral("action_choose_pan_status"));
    // Kept out of choice_actions_ because enable_choices turns it on only when a list is also in
    // use.
    clear_list_action_ = file->addAction(QStringLiteral("&Use no PAN status list"), this,
                                         &CorvantisApp::clear_pan_status);
    clear_list_action_->setObjectName(QStringLiteral("action_clear_pan_status"));
    file->addSeparator();
    // Goes through close, so leaving by the menu raises the same close event as the window's own
    // button.
    QAction* exit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("action_exit"));
    // The actions that enable_choices switches together; Exit and the help entries stay out and
    // remain usable. This assignment replaces the whole list, so the settings action can only be
    // added after it.
    choice_actions_ = {open, choose_list};

    QMenu* settings = menuBar()->addMenu(QStringLiteral("&Settings"));
    settings->setObjectName(QStringLiteral("menu_settings"));
    QAction* rates = settings->addAction(QStringLiteral("&Rates and certificates..."), this,
                                         &CorvantisApp::show_settings);
    rates->setObjectName(QStringLiteral("action_settings"));
    choice_actions_.push_back(rates);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("menu_help"));
    QAction* guide =
        help->addAction(QStringLiteral("&User guide"), this, &CorvantisApp::show_user_guide);
    guide->setShortcut(QKeySequence(Qt::Key_F1));
    guide->setObjectName(QStringLiteral("action_user_guide"));
    QAction* about = help->addAction(QStringLiteral("&About"), this, &CorvantisApp::show_about);
    about->setObjectName(QStringLiteral("action_about"));
    // Runs after the last addMenu: the search also reaches the nested recent menu, but a menu
    // added later would keep the default font.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) menu->setFont(font);
    // Gives the submenu its lines from the start, before it is first opened.
    fill_recent_menu();
}

// Enter and Ctrl+Enter (either Enter key; the keypad's matches Key_Enter) forecast; Esc cancels
// a running forecast.
void CorvantisApp::add_keys() {
    // Qt treats Return and the keypad's Enter as different keys, so each needs its own shortcut.
    // enable_choices does not switch these shortcuts, so generate and cancel can be called at any
    // moment, also while the choices are off.
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter),
          QKeyCombination(Qt::ControlModifier, Qt::Key_Return),
          QKeyCombination(Qt::ControlModifier, Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, &CorvantisApp::generate);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &CorvantisApp::cancel);
}

void CorvantisApp::fill_recent_menu() {
    // Removes the old lines with their actions, so no pointer to an entry may be kept across a
    // refill.
    recent_menu_->clear();
    if (memory_.recent.isEmpty()) {
        recent_menu_->addAction(QStringLiteral("(none)"))->setEnabled(false);
        return;
    }
    int number = 0;
    for (const QString& path : memory_.recent) {
        ++number;
        // "&1" to "&9", then "1&0": each line has its key.
        const QString key = number < 10 ? QStringLiteral("&%1 ").arg(number)
                                         : QStringLiteral("1&0 ");
        const bool found = QFileInfo(path).isFile();
        // A single & would mark a shortcut key, so the path's own are doubled: "R&D.txt" in first
        // place becomes "&1 R&&D.txt". The replacement works on a copy, and the path stored below
        // stays unchanged.
        QString text = key + QString(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (!found) text += QString::fromLatin1(NOT_FOUND);
        QAction* entry = recent_menu_->addAction(text);
        entry->setObjectName(QStringLiteral("recent_statement"));
        entry->setData(path);
        entry->setEnabled(found && choices_on_);
        // The path is captured by value, because the list it comes from can change before the
        // click.
        connect(entry, &QAction::triggered, this, [this, path] { choose({path}); });
    }
}

void CorvantisApp::enable_choices(bool enabled) {
    // Set before the refill at the end, which reads it to decide whether the recent entries can be
    // clicked.
    choices_on_ = enabled;
    for (QAction* action : choice_actions_) action->setEnabled(enabled);
    clear_list_action_->setEnabled(enabled && !pan_status_.empty());
    fill_recent_menu();
}

}  // namespace corvantis

#include "gui/help_dialogs.hpp"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include "base/program.hpp"
#include "gui/px.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

constexpr const char* GUIDE_RESOURCE = ":/docs/user-guide.md";
constexpr const char* LICENCE_FOLDER = ":/licences";
constexpr const char* LICENCE_OVERVIEW = "README.txt";
// The licences' lines are laid out for a fixed-width face: Windows', else one the system has.
constexpr const char* FIXED_FONTS = "Consolas, 'Courier New', 'DejaVu Sans Mono', monospace";

// The text of a file of the program's resources, "" when it has none.
QString resource_text(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// A dialog over `parent` titled `title`, px(width) by px(height), that closes with "Close" (or
// Esc) and is kept for the next time.
QDialog* make_window(QWidget* parent, const QString& title, double scale, int width, int height) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(title);
    QFont font(UI_FONT);
    font.setPointSize(9);
    dialog->setFont(font);
    dialog->resize(scaled_px(width, scale), scaled_px(height, scale));
    return dialog;
}

// "Close" at the bottom of `dialog`'s `column`.
void add_close(QDialog* dialog, QVBoxLayout* column) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
}

// The Markdown's code in a fixed-width face that the system has (Qt's own choice may be a
// stand-in without fixed widths, as under Wine).
void use_fixed_faces(QTextDocument* document) {
    QTextCursor cursor(document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.fontFixedPitch()) continue;
            format.clearProperty(QTextFormat::FontFamily);
            format.setFontFamilies(QString::fromLatin1(FIXED_FONTS).remove(QLatin1Char('\''))
                                       .split(QStringLiteral(", ")));
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

// A read-only text area in the window's font.
QTextBrowser* make_browser(QWidget* parent) {
    auto* browser = new QTextBrowser(parent);
    QFont font(UI_FONT);
    font.setPointSize(10);
    browser->setFont(font);
    browser->setOpenExternalLinks(true);
    return browser;
}

// The licences as one HTML document: each file's name as a heading over its text, its lines as
// the file has them (the area scrolls sideways where they are long).
QString licences_html() {
    QString html;
    for (const QString& name : licence_names())
        html += QStringLiteral("<h3>%1</h3><pre style=\"font-size: 8pt; font-family: %3\">%2</pre>")
                    .arg(name.toHtmlEscaped(), licence_text(name).toHtmlEscaped(),
                         QString::fromLatin1(FIXED_FONTS));
    return html;
}

}  // namespace

QString user_guide_text() {
    return resource_text(QString::fromLatin1(GUIDE_RESOURCE));
}

QStringList licence_names() {
    QStringList names = QDir(QString::fromLatin1(LICENCE_FOLDER)).entryList(QDir::Files, QDir::Name);
    const QString overview = QString::fromLatin1(LICENCE_OVERVIEW);
    if (names.removeAll(overview) > 0) names.prepend(overview);
    return names;
}

QString licence_text(const QString& name) {
    return resource_text(QString::fromLatin1(LICENCE_FOLDER) + QLatin1Char('/') + name);
}

QDialog* make_user_guide(QWidget* parent, double scale) {
    QDialog* dialog = make_window(parent, qt_text(APP_NAME) + QStringLiteral(" user guide"),
                                  scale, 760, 640);
    dialog->setObjectName(QStringLiteral("user_guide"));
    auto* column = new QVBoxLayout(dialog);
    QTextBrowser* guide = make_browser(dialog);
    guide->setObjectName(QStringLiteral("user_guide_text"));
    guide->setMarkdown(user_guide_text());
    use_fixed_faces(guide->document());
    column->addWidget(guide, 1);
    add_close(dialog, column);
    return dialog;
}

QDialog* make_about_box(QWidget* parent, double scale) {
    QDialog* dialog =
        make_window(parent, QStringLiteral("About ") + qt_text(APP_NAME), scale, 760, 600);
    dialog->setObjectName(QStringLiteral("about"));
    auto* column = new QVBoxLayout(dialog);
    auto* name = make_label(qt_text(APP_NAME), 17, true, QColor(NAVY), dialog);
    column->addWidget(name);
    auto* version = make_label(QStringLiteral("Version ") + qt_text(APP_VERSION) +
                                   QStringLiteral(", dated ") + qt_text(APP_DATE),
                               10, true, QColor(NAVY), dialog);
    version->setObjectName(QStringLiteral("about_version"));
    column->addWidget(version);
    auto* tagline = make_label(
        QStringLiteral("Forecast the defaults TRACES is likely to raise, and correct them before "
                       "you file"),
        9, false, QColor(MUTED), dialog);
    column->addWidget(tagline);
    column->addSpacing(scaled_px(8, scale));
    column->addWidget(make_label(QStringLiteral("Libraries shipped with the program and their "
                                                "licences (also in the licences folder beside "
                                                "the program):"),
                                 9, false, QColor(STATUS_TEXT_COLOUR), dialog));
    QTextBrowser* licences = make_browser(dialog);
    licences->setObjectName(QStringLiteral("about_licences"));
    licences->setHtml(licences_html());
    column->addWidget(licences, 1);
    add_close(dialog, column);
    return dialog;
}

}  // namespace corvantis

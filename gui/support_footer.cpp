/*
 * Builds the block of support contact lines and puts it at the end of a window's layout.
 * add_support_footer creates a SupportFooter owned by the given root, and its constructor stacks a
 * plain label and two links that link_label makes from the addresses in the window constants. The
 * root must already have a layout, and the footer lands below whatever was added before it.
 */
#include "gui/support_footer.hpp"

#include <QBoxLayout>
#include <QLabel>

#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

// A centred 8 pt link; a left click hands `address` to the desktop's default handler.
QLabel* link_label(const QString& text, const QString& address, QWidget* parent) {
    auto* label = make_label({}, 8, false, QColor(LINK_COLOUR), parent);
    label->setTextFormat(Qt::RichText);
    // Both texts are escaped, so a quote in an address cannot end the href early. One arg call
    // fills all three places, so a percent code such as %20 in a URL is not read as a place
    // marker.
    label->setText(QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline\">"
                                  "%3</a>")
                       .arg(address.toHtmlEscaped(), LINK_COLOUR, text.toHtmlEscaped()));
    QPalette pal = label->palette();
    pal.setColor(QPalette::Link, QColor(LINK_COLOUR));
    label->setPalette(pal);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setOpenExternalLinks(true);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

}  // namespace

SupportFooter::SupportFooter(const QColor& bg, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("support_footer"));
    paint_background(this, bg);
    auto* lines = new QVBoxLayout(this);
    // Plain pixels: the footer keeps the same spacing at every density.
    lines->setContentsMargins(0, 4, 0, 10);
    lines->setSpacing(0);
    auto* first = make_label(QStringLiteral("for support"), 8, false, QColor(FOOTER_TEXT_COLOUR));
    lines->addWidget(first, 0, Qt::AlignHCenter);
    const QString mail = QString::fromLatin1(SUPPORT_MAIL);
    const QString web = QString::fromLatin1(SUPPORT_URL);
    auto* mail_link =
        link_label(QStringLiteral("mail: ") + mail, QStringLiteral("mailto:") + mail, this);
    mail_link->setObjectName(QStringLiteral("support_mail"));
    lines->addWidget(mail_link, 0, Qt::AlignHCenter);
    auto* web_link = link_label(QStringLiteral("call: ") + web, web, this);
    web_link->setObjectName(QStringLiteral("support_url"));
    lines->addWidget(web_link, 0, Qt::AlignHCenter);
    // The fixed height leaves spare window height to the other parts instead of spreading the
    // three lines.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void add_support_footer(QWidget* root, const QColor& bg) {
    root->layout()->addWidget(new SupportFooter(bg, root));
}

}  // namespace corvantis

#include "gui/corvantis_app.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyleFactory>

#include "base/program.hpp"
#include "gui/event_hook.hpp"
#include "gui/lanczos.hpp"
#include "gui/px.hpp"
#include "gui/resource_path.hpp"
#include "gui/support_footer.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

constexpr const char* TAGLINE =
    "Forecast the defaults TRACES is likely to raise, and correct them before you file";
constexpr const char* FIRST_STATUS = "Select an eTDS statement text file to begin.";

// The logo scaled to `height` with the Lanczos filter, or absent when it cannot be read.
std::optional<QPixmap> load_logo(const std::vector<std::filesystem::path>& folders, int height) {
    const auto file = find_resource(folders, LOGO_NAME);
    if (!file) return std::nullopt;
    QImageReader reader(path_to_qt(*file));
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    const QSize size = scaled_to_height(image.size(), height);
    const QImage scaled = lanczos_resize(image, size.width(), size.height());
    if (scaled.isNull()) return std::nullopt;
    return QPixmap::fromImage(scaled);
}

void set_window_icon([[maybe_unused]] const std::vector<std::filesystem::path>& folders) {
#ifdef _WIN32
    if (const auto icon = find_resource(folders, ICON_NAME)) {
        const QIcon loaded(path_to_qt(*icon));
        if (!loaded.isNull()) QApplication::setWindowIcon(loaded);
    }
#endif
}

}  // namespace

CorvantisApp::CorvantisApp(QWidget* root_window, DesktopHooks desktop)
    : root(root_window), hooks(std::move(desktop)) {
    scale = hooks.scale ? *hooks.scale : density_scale(root);
    root->setWindowTitle(qt_text(APP_NAME) + QStringLiteral("  v") + qt_text(APP_VERSION));
    root->resize(px(940), px(730));
    root->setMinimumSize(px(820), px(710));
    paint_background(root, QColor(BG));
    set_window_icon(hooks.resource_folders);
    _styles();

    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _header();
    add_support_footer(root, QColor(BG));
    // What is placed from the top goes in above the footer, in the order it is built.
    const int top_end = layout->count() - 1;

    status = QString::fromLatin1(FIRST_STATUS);
    status_label = make_label(status, 9, false, QColor(STATUS_TEXT_COLOUR), root);
    status_label->setObjectName(QStringLiteral("status"));
    status_label->setContentsMargins(px(20), px(6), px(20), 0);
    status_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->insertWidget(top_end, status_label);

    // The body gives up the space the window lacks; on a screen too small for the window's
    // minimum its content scrolls rather than being cut.
    auto* body_scroll = new QScrollArea(root);
    body_scroll->setObjectName(QStringLiteral("body_scroll"));
    body_scroll->setFrameShape(QFrame::NoFrame);
    body_scroll->setWidgetResizable(true);
    body_scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    paint_background(body_scroll->viewport(), QColor(BG));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("body"));
    paint_background(body, QColor(BG));
    auto* body_layout = new QVBoxLayout(body);
    body_layout->setContentsMargins(px(18), px(14), px(18), 0);
    body_layout->setSpacing(0);
    body_scroll->setWidget(body);
    layout->insertWidget(top_end, body_scroll, 1);

    _file_card(body);
    results = _card(body, QStringLiteral("2   Forecast result"),
                    QStringLiteral("Amounts in Rs, as per the Excel report"), true, px(14));
    results->setObjectName(QStringLiteral("results"));
    auto* results_layout = new QVBoxLayout(results);
    results_layout->setContentsMargins(0, 0, 0, 0);
    results_layout->setSpacing(0);
    _show_placeholder();

    root->setAcceptDrops(true);
    new EventHook(root, [this](QEvent* event) { return _window_event(event); });
}

CorvantisApp::~CorvantisApp() {
    if (job) job->cancel();
}

int CorvantisApp::px(double n) const {
    return scaled_px(n, scale);
}

void CorvantisApp::_styles() {
    // A flat theme whose colours look the same on every system; the buttons paint their own
    // looks (FlatButton), the path entry takes this style sheet.
    if (QStyle* flat = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(flat);
    entry_style = QStringLiteral(
                      "QLineEdit { background: white; border: 1px solid %1; padding: %2px; }"
                      "QLineEdit:read-only { background: white; }")
                      .arg(EDGE)
                      .arg(px(4));
}

void CorvantisApp::_header() {
    auto* band = new QWidget(root);
    band->setObjectName(QStringLiteral("header_band"));
    paint_background(band, Qt::white);
    band->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    logo = load_logo(hooks.resource_folders, px(62));
    row->addSpacing(px(18));
    if (logo) {
        auto* picture = new QLabel(band);
        picture->setObjectName(QStringLiteral("logo"));
        picture->setPixmap(*logo);
        // The space above and below comes from a layout: a label's own contents margins are
        // left out of its size hint at some densities (1.5 and 2 in Qt 6.4), which cut the band.
        auto* logo_pad = new QVBoxLayout;
        logo_pad->setContentsMargins(0, px(10), 0, px(10));
        logo_pad->addWidget(picture, 0, Qt::AlignVCenter);
        row->addLayout(logo_pad);
        row->addSpacing(px(14));
        auto* divider = new QWidget(band);
        divider->setObjectName(QStringLiteral("divider"));
        paint_background(divider, QColor(EDGE));
        divider->setFixedWidth(1);
        auto* divider_pad = new QVBoxLayout;
        divider_pad->setContentsMargins(0, px(14), 0, px(14));
        divider_pad->addWidget(divider);
        row->addLayout(divider_pad);
    } else {
        auto* fallback = make_label(QStringLiteral("Quenlor"), 13, true, QColor(NAVY), band);
        fallback->setObjectName(QStringLiteral("logo_fallback"));
        fallback->setContentsMargins(0, px(10), 0, px(10));
        row->addWidget(fallback, 0, Qt::AlignVCenter);
        row->addSpacing(px(14));
    }

    auto* name_block = new QVBoxLayout;
    name_block->setSpacing(0);
    name_block->addStretch(1);
    auto* name = make_label(qt_text(APP_NAME), 17, true, QColor(NAVY), band);
    name->setObjectName(QStringLiteral("app_name"));
    name_block->addWidget(name, 0, Qt::AlignLeft);
    name_block->addWidget(make_label(QString::fromLatin1(TAGLINE), 9, false, QColor(MUTED), band),
                          0, Qt::AlignLeft);
    name_block->addStretch(1);
    row->addSpacing(px(16));
    row->addLayout(name_block);
    row->addSpacing(px(16));
    row->addStretch(1);

    auto* version_block = new QVBoxLayout;
    version_block->setSpacing(0);
    version_block->addStretch(1);
    auto* version =
        make_label(QStringLiteral("Version ") + qt_text(APP_VERSION), 10, true, QColor(NAVY), band);
    version->setObjectName(QStringLiteral("version"));
    version_block->addWidget(version, 0, Qt::AlignRight);
    version_block->addWidget(
        make_label(QStringLiteral("Dated ") + qt_text(APP_DATE), 9, false, QColor(MUTED), band), 0,
        Qt::AlignRight);
    version_block->addStretch(1);
    row->addSpacing(px(20));
    row->addLayout(version_block);
    row->addSpacing(px(20));
    root->layout()->addWidget(band);

    auto* rule = new QWidget(root);
    rule->setObjectName(QStringLiteral("navy_rule"));
    paint_background(rule, QColor(NAVY));
    rule->setFixedHeight(px(4));
    rule->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    root->layout()->addWidget(rule);
}

QWidget* CorvantisApp::_card(QWidget* parent, const QString& heading, const QString& hint,
                             bool expand, int top_pad) {
    QFrame* card = edged_frame(QColor(CARD), parent);
    card->setObjectName(QStringLiteral("card"));
    card->setSizePolicy(QSizePolicy::Ignored, expand ? QSizePolicy::Ignored : QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* heading_row = new QHBoxLayout;
    heading_row->setContentsMargins(px(14), px(10), px(14), px(8));
    heading_row->setSpacing(0);
    auto* title = make_label(heading, 11, true, QColor(NAVY), card);
    title->setObjectName(QStringLiteral("card_heading"));
    heading_row->addWidget(title, 0, Qt::AlignVCenter);
    heading_row->addSpacing(px(10));
    heading_row->addWidget(make_label(hint, 9, false, QColor(MUTED), card), 0, Qt::AlignVCenter);
    heading_row->addStretch(1);
    layout->addLayout(heading_row);

    auto* inner = new QWidget(card);
    auto* inner_pad = new QVBoxLayout;
    inner_pad->setContentsMargins(px(14), 0, px(14), px(14));
    inner_pad->addWidget(inner);
    layout->addLayout(inner_pad, 1);

    auto* parent_layout = static_cast<QVBoxLayout*>(parent->layout());
    if (top_pad > 0) parent_layout->addSpacing(top_pad);
    parent_layout->addWidget(card, expand ? 1 : 0);
    return inner;
}

void CorvantisApp::set_src(const QString& path) {
    src = path;
    if (src_entry) src_entry->setText(src);
}

void CorvantisApp::set_status(const QString& text) {
    status = text;
    status_label->setText(status);
}

FlatButton* CorvantisApp::_button(const QString& text, ButtonStyle style, QWidget* parent) {
    const ButtonLook& look = look_of(style);
    return new FlatButton(text, style, px(look.pad_x), px(look.pad_y), parent);
}

}  // namespace corvantis

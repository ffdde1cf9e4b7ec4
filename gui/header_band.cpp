#include "gui/header_band.hpp"

#include <QBoxLayout>
#include <QImageReader>
#include <QLabel>

#include "base/program.hpp"
#include "gui/lanczos.hpp"
#include "gui/px.hpp"
#include "gui/resource_path.hpp"
#include "gui/widget_helpers.hpp"
#include "gui/window_constants.hpp"

namespace corvantis {

namespace {

constexpr const char* TAGLINE =
    "Forecast the defaults TRACES is likely to raise, and correct them before you file";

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

// Two lines, one under the other, centred as a block: `first` above `second`, both aligned to
// `side`.
QVBoxLayout* two_lines(QLabel* first, QLabel* second, Qt::Alignment side) {
    auto* block = new QVBoxLayout;
    block->setSpacing(0);
    block->addStretch(1);
    block->addWidget(first, 0, side);
    block->addWidget(second, 0, side);
    block->addStretch(1);
    return block;
}

}  // namespace

HeaderBand::HeaderBand(const std::vector<std::filesystem::path>& resource_folders, double scale,
                       QWidget* parent)
    : QWidget(parent), scale_(scale), logo_(load_logo(resource_folders, px(62))) {
    setObjectName(QStringLiteral("header_band"));
    paint_background(this, Qt::white);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(px(18));
    if (logo_)
        add_logo(row);
    else
        add_fallback(row);
    add_name_block(row);
    row->addStretch(1);
    add_version_block(row);
}

int HeaderBand::px(double n) const {
    return scaled_px(n, scale_);
}

// The logo, then the divider stopping px(14) short of the band's edges.
void HeaderBand::add_logo(QHBoxLayout* row) {
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("logo"));
    picture->setPixmap(*logo_);
    // The space above and below comes from a layout: a label's own contents margins are left out
    // of its size hint at some densities (1.5 and 2 in Qt 6.4), which cut the band.
    auto* logo_pad = new QVBoxLayout;
    logo_pad->setContentsMargins(0, px(10), 0, px(10));
    logo_pad->addWidget(picture, 0, Qt::AlignVCenter);
    row->addLayout(logo_pad);
    row->addSpacing(px(14));
    auto* divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("divider"));
    paint_background(divider, QColor(EDGE));
    divider->setFixedWidth(1);
    auto* divider_pad = new QVBoxLayout;
    divider_pad->setContentsMargins(0, px(14), 0, px(14));
    divider_pad->addWidget(divider);
    row->addLayout(divider_pad);
}

// The maker's name where the logo would stand, without a divider.
void HeaderBand::add_fallback(QHBoxLayout* row) {
    auto* fallback = make_label(QStringLiteral("Quenlor"), 13, true, QColor(NAVY), this);
    fallback->setObjectName(QStringLiteral("logo_fallback"));
    fallback->setContentsMargins(0, px(10), 0, px(10));
    row->addWidget(fallback, 0, Qt::AlignVCenter);
    row->addSpacing(px(14));
}

// The program's name over the tagline, px(16) from its neighbours.
void HeaderBand::add_name_block(QHBoxLayout* row) {
    auto* name = make_label(qt_text(APP_NAME), 17, true, QColor(NAVY), this);
    name->setObjectName(QStringLiteral("app_name"));
    auto* tagline = make_label(QString::fromLatin1(TAGLINE), 9, false, QColor(MUTED), this);
    row->addSpacing(px(16));
    row->addLayout(two_lines(name, tagline, Qt::AlignLeft));
    row->addSpacing(px(16));
}

// The version over the date, against the band's right edge with px(20) each side.
void HeaderBand::add_version_block(QHBoxLayout* row) {
    auto* version =
        make_label(QStringLiteral("Version ") + qt_text(APP_VERSION), 10, true, QColor(NAVY), this);
    version->setObjectName(QStringLiteral("version"));
    auto* dated =
        make_label(QStringLiteral("Dated ") + qt_text(APP_DATE), 9, false, QColor(MUTED), this);
    row->addSpacing(px(20));
    row->addLayout(two_lines(version, dated, Qt::AlignRight));
    row->addSpacing(px(20));
}

QWidget* make_navy_rule(double scale, QWidget* parent) {
    auto* rule = new QWidget(parent);
    rule->setObjectName(QStringLiteral("navy_rule"));
    paint_background(rule, QColor(NAVY));
    rule->setFixedHeight(scaled_px(4, scale));
    rule->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return rule;
}

}  // namespace corvantis

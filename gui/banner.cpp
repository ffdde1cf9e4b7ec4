#include "gui/banner.hpp"

#include <QBoxLayout>

#include "gui/px.hpp"
#include "gui/result_tiles.hpp"
#include "gui/widget_helpers.hpp"

namespace corvantis {

QWidget* make_banner(std::string_view kind, const QString& text, double scale, QWidget* parent) {
    const BannerKind& colours = banner_kind(kind);
    auto* banner = new QWidget(parent);
    banner->setObjectName(QStringLiteral("banner"));
    banner->setProperty("kind", qt_text(colours.kind));
    paint_background(banner, QColor(colours.background));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(scaled_px(12, scale), scaled_px(8, scale), scaled_px(12, scale),
                            scaled_px(8, scale));
    row->setSpacing(0);
    auto* label = make_label(text, 10, true, QColor(colours.text), banner);
    label->setObjectName(QStringLiteral("banner_text"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lines wrap at px(820) at most; in a narrower window they wrap at the width there is, so
    // no part of the message is cut off.
    label->setMaximumWidth(scaled_px(820, scale));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);  // as tall as its wrapped lines at the width it gets
    label->setSizePolicy(policy);
    row->addWidget(label, 1000);
    row->addStretch(1);
    return banner;
}

}  // namespace corvantis

// Image resampling with the Lanczos-3 filter, for the header logo.
#pragma once

#include <QImage>

namespace corvantis {

// `image` resampled to width x height with a Lanczos-3 (sinc windowed by sinc, support 3)
// filter, widened by the reduction factor when shrinking. Colours are weighted by their
// opacity, so transparent pixels do not bleed into their neighbours. Returns a null image
// for a null input or a size below 1.
QImage lanczos_resize(const QImage& image, int width, int height);

// The size that keeps the proportions of `size` at `height`: the width is the whole part of
// width x height / original height.
QSize scaled_to_height(QSize size, int height);

}  // namespace corvantis

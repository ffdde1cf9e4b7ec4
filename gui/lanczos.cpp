/*
 * Resizes an image with two one-dimensional passes, computed in doubles. The image becomes a plane
 * of opacity-weighted pixels, and each pass replaces one axis with weighted sums of the source
 * pixels that taps_for lists for each output position. Between the passes settled clamps the
 * plane, and at the end image_of divides the opacity back out and rounds to bytes. The weights of
 * an axis are computed once and shared by all its rows or columns.
 */
#include "gui/lanczos.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace corvantis {

namespace {

constexpr double SUPPORT = 3.0;

double sinc(double x) {
    // The limit at zero; without this case 0/0 would give NaN, and normalising would spread it to
    // all the weights of that output position.
    if (x == 0.0) return 1.0;
    const double a = std::numbers::pi * x;
    return std::sin(a) / a;
}

double lanczos3(double x) {
    x = std::abs(x);
    if (x >= SUPPORT) return 0.0;
    return sinc(x) * sinc(x / SUPPORT);
}

// One output position's source pixels and their normalised weights.
struct Taps {
    int first = 0;
    std::vector<double> weights;
};

// The taps of every output position along one axis of `in` source pixels scaled to `out`.
std::vector<Taps> taps_for(int in, int out) {
    const double factor = static_cast<double>(out) / in;
    // Shrinking stretches the filter over more source pixels, enlarging leaves it at 3 on each
    // side. From 100 to 50 pixels the factor is 0.5, scale is 2 and support 6; scale is then
    // inverted to 0.5 to map source distances back onto the filter.
    double scale = std::max(1.0 / factor, 1.0);
    const double support = scale * SUPPORT;
    scale = 1.0 / scale;
    std::vector<Taps> all(static_cast<std::size_t>(out));
    for (int x = 0; x < out; ++x) {
        // Pixel centres lie at half positions. With factor 0.5, output 10 has its centre at 21, so
        // start is 15 and stop is 27, which is exclusive. Both ends are cut to the source, so the
        // passes can index it without a check.
        const double centre = (x + 0.5) / factor;
        const int start = static_cast<int>(std::max(centre - support + 0.5, 0.0));
        const int stop =
            static_cast<int>(std::min(centre + support + 0.5, static_cast<double>(in)));
        Taps& t = all[static_cast<std::size_t>(x)];
        t.first = start;
        double density = 0;
        for (int j = start; j < stop; ++j) {
            const double w = lanczos3(scale * (j - centre + 0.5));
            t.weights.push_back(w);
            density += w;
        }
        // Makes the weights sum to 1, so an even area keeps its value, also at the borders where
        // part of the filter is cut off.
        if (density != 0.0)
            for (double& w : t.weights) w /= density;
    }
    return all;
}

// Pixels as opacity-weighted colour plus opacity, each 0..255, row by row.
using Pixel = std::array<double, 4>;  // red x alpha, green x alpha, blue x alpha, alpha

// Holds width x height pixels; at checks no bounds, so whoever fills in the sizes must also resize
// the vector to match.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Plane plane_of(const QImage& argb) {
    Plane p{argb.width(), argb.height(), {}};
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        // Reading the line as QRgb needs a 32-bit format with colours not yet multiplied by
        // opacity, which the caller ensures by converting first.
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < p.width; ++x) {
            const QRgb c = line[x];
            const double a = qAlpha(c) / 255.0;
            // With alpha 51, a is 0.2 and red 200 is stored as 40; image_of later multiplies by 5
            // to get 200 back.
            p.at(x, y) = {qRed(c) * a, qGreen(c) * a, qBlue(c) * a, static_cast<double>(qAlpha(c))};
        }
    }
    return p;
}

Plane resample_rows(const Plane& in, int width) {
    const auto taps = taps_for(in.width, width);
    Plane out{width, in.height, {}};
    out.pixels.resize(static_cast<std::size_t>(width) * in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < width; ++x) {
            const Taps& t = taps[static_cast<std::size_t>(x)];
            Pixel sum{};
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const Pixel& s = in.at(t.first + static_cast<int>(k), y);
                for (int c = 0; c < 4; ++c) sum[c] += t.weights[k] * s[c];
            }
            out.at(x, y) = sum;
        }
    return out;
}

Plane resample_columns(const Plane& in, int height) {
    const auto taps = taps_for(in.height, height);
    Plane out{in.width, height, {}};
    out.pixels.resize(static_cast<std::size_t>(in.width) * height);
    for (int y = 0; y < height; ++y) {
        const Taps& t = taps[static_cast<std::size_t>(y)];
        for (int x = 0; x < in.width; ++x) {
            Pixel sum{};
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const Pixel& s = in.at(x, t.first + static_cast<int>(k));
                for (int c = 0; c < 4; ++c) sum[c] += t.weights[k] * s[c];
            }
            out.at(x, y) = sum;
        }
    }
    return out;
}

int channel(double v) {
    // The filter has negative weights, so sums can fall outside 0..255; they are clamped before
    // rounding.
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// Between the passes a pixel is stored as an image pixel would be: opacity and colour each
// within 0..255, so ringing beyond full or no opacity does not carry into the second pass.
Plane settled(Plane p) {
    for (Pixel& s : p.pixels) {
        const double a = s[3] / 255.0;
        // An opacity of practically zero has no colour to recover, so the factor becomes 0 instead
        // of a division by zero.
        const double undo = std::abs(a) > 1e-12 ? 1.0 / a : 0.0;
        const double alpha = std::clamp(s[3], 0.0, 255.0);
        // The colour is clamped in its unweighted form and then weighted with the clamped opacity.
        // An opacity of 270 with weighted red 270 gives colour 255 and opacity 255, so red is
        // stored as 255.
        for (int c = 0; c < 3; ++c) s[c] = std::clamp(s[c] * undo, 0.0, 255.0) * alpha / 255.0;
        s[3] = alpha;
    }
    return p;
}

QImage image_of(const Plane& p) {
    QImage out(p.width, p.height, QImage::Format_ARGB32);
    for (int y = 0; y < p.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < p.width; ++x) {
            const Pixel& s = p.at(x, y);
            const double a = s[3] / 255.0;
            const double undo = std::abs(a) > 1e-12 ? 1.0 / a : 0.0;
            line[x] = qRgba(channel(s[0] * undo), channel(s[1] * undo), channel(s[2] * undo),
                            channel(s[3]));
        }
    }
    return out;
}

}  // namespace

QImage lanczos_resize(const QImage& image, int width, int height) {
    if (image.isNull() || width < 1 || height < 1) return {};
    const Plane source = plane_of(image.convertToFormat(QImage::Format_ARGB32));
    const double x_factor = static_cast<double>(width) / source.width;
    const double y_factor = static_cast<double>(height) / source.height;
    // The axis that shrinks less goes first, as in ImageMagick, whose results this matches.
    if (x_factor > y_factor)
        return image_of(resample_columns(settled(resample_rows(source, width)), height));
    // Equal factors also come here, so a proportional resize does the columns first.
    return image_of(resample_rows(settled(resample_columns(source, height)), width));
}

QSize scaled_to_height(QSize size, int height) {
    if (size.height() <= 0) return {};
    // The product is formed in long long so that it can't overflow int. A 300 x 200 size at height
    // 45 gives 67.5, cut to 67.
    const long long width = static_cast<long long>(size.width()) * height / size.height();
    return {static_cast<int>(width), height};
}

}  // namespace corvantis

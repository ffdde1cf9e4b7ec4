// The logo's Lanczos resampler, checked against ImageMagick's Lanczos filter where it is installed.
#include <gtest/gtest.h>

#include <QProcess>
#include <cmath>

#include "gui/lanczos.hpp"
#include "gui_test_support.hpp"
#include "support/test_support.hpp"

namespace corvantis {
namespace {

using test::TempDir;

// Whether `convert` on the path is ImageMagick's.
bool imagemagick_present() {
    QProcess convert;
    convert.start(QStringLiteral("convert"), {QStringLiteral("-version")});
    // False when the program cannot be started or takes longer than 20 seconds. The output is then
    // searched for the name because Windows has an unrelated convert command of its own.
    if (!convert.waitForFinished(20000)) return false;
    return convert.readAllStandardOutput().contains("ImageMagick");
}

// Peak signal-to-noise ratio in dB over the opacity-weighted colour and the opacity.
double psnr(const QImage& a, const QImage& b) {
    double squares = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // Both pictures must have the same size, which the caller checks first, as the loops
            // follow `a` alone.
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const double pa = qAlpha(p) / 255.0, qa = qAlpha(q) / 255.0;
            // Colours are multiplied by their opacity, so the hidden colour of a fully transparent
            // pixel counts for nothing, whatever its value. The opacity itself is compared as the
            // fourth channel.
            const double d[] = {qRed(p) * pa - qRed(q) * qa, qGreen(p) * pa - qGreen(q) * qa,
                                qBlue(p) * pa - qBlue(q) * qa,
                                static_cast<double>(qAlpha(p) - qAlpha(q))};
            for (double v : d) squares += v * v;
        }
    const double mse = squares / (4.0 * a.width() * a.height());
    // Identical pictures would divide by zero and get 99 instead. A mean squared error of 1 gives
    // about 48 dB.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(Lanczos, SizeKeepsTheProportions) {
    // The width is cut to a whole number: 400 * 62 / 120 is 206.67 and gives 206. An empty size
    // has no proportions to keep and gives an invalid QSize.
    EXPECT_EQ(scaled_to_height({400, 120}, 62), QSize(206, 62));
    EXPECT_EQ(scaled_to_height({400, 120}, 93), QSize(310, 93));
    EXPECT_EQ(scaled_to_height({600, 180}, 78), QSize(260, 78));
    EXPECT_EQ(scaled_to_height({0, 0}, 62), QSize());
    EXPECT_TRUE(lanczos_resize(QImage(), 10, 10).isNull());
    EXPECT_TRUE(lanczos_resize(test::test_picture(8, 8), 0, 10).isNull());
}

TEST(Lanczos, AFlatPictureStaysFlat) {
    // The weights of every output pixel sum to one, also at the borders and with opacity.
    for (QSize to : {QSize(7, 3), QSize(40, 90), QSize(1, 1)}) {
        // The target sizes cover shrinking, enlarging and a single pixel. Equality is exact, so
        // even a rounding error of one level in colour or opacity fails.
        QImage flat(23, 17, QImage::Format_ARGB32);
        flat.fill(qRgba(31, 56, 100, 200));
        const QImage out = lanczos_resize(flat, to.width(), to.height());
        ASSERT_EQ(out.size(), to);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(out.pixel(x, y), qRgba(31, 56, 100, 200)) << x << "," << y;
    }
}

TEST(Lanczos, MatchesImageMagick) {
    test::test_app();
    if (!imagemagick_present()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    TempDir dir;
    struct Case {
        QImage source;
        QSize to;
    };
    const QImage logo(
        QString::fromStdString((test::source_dir() / "resources" / "newquenlorlogo.png").string()));
    // A picture that cannot be loaded is null, and the comparisons below would then have nothing
    // to work on.
    ASSERT_FALSE(logo.isNull());
    const Case cases[] = {
        {logo, {206, 62}},
        {logo, {260, 78}},
        {test::test_picture(400, 120), {310, 93}},
        {test::test_picture(97, 61), {40, 25}},
        {test::test_picture(20, 15), {53, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.width() << "x" << c.source.height() << " to "
                                        << c.to.width() << "x" << c.to.height());
        const QString in = QString::fromStdString((dir.path / "in.png").string());
        const QString out = QString::fromStdString((dir.path / "out.png").string());
        ASSERT_TRUE(c.source.save(in));
        QProcess convert;
        // The exclamation mark makes convert use exactly this size instead of fitting the picture
        // into it, which matters for 20x15 to 53x31, where the proportions change. The PNG32
        // prefix keeps an opacity channel in the output.
        convert.start(
            QStringLiteral("convert"),
            {in, QStringLiteral("-filter"), QStringLiteral("Lanczos"), QStringLiteral("-resize"),
             QStringLiteral("%1x%2!").arg(c.to.width()).arg(c.to.height()),
             QStringLiteral("PNG32:") + out});
        ASSERT_TRUE(convert.waitForFinished(60000));
        ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
        const QImage reference = QImage(out).convertToFormat(QImage::Format_ARGB32);
        const QImage ours = lanczos_resize(c.source, c.to.width(), c.to.height());
        ASSERT_EQ(reference.size(), c.to);
        ASSERT_EQ(ours.size(), c.to);
        // More than 60 dB means a mean squared error below about 0.065, or a typical difference of
        // about a quarter of one level out of 255.
        EXPECT_GT(psnr(ours, reference), 60.0);
        // Qt's own smooth scaling is a different filter: the comparison tells them apart.
        const QImage smooth = c.source.scaled(c.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_ARGB32);
        EXPECT_LT(psnr(smooth, reference), psnr(ours, reference));
        std::cout << "PSNR " << psnr(ours, reference) << " dB (Qt smooth "
                  << psnr(smooth, reference) << " dB)\n";
    }
}

}  // namespace
}  // namespace corvantis

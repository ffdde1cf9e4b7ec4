// Draws the header logo (newquenlorlogo.png) and the window icon (quenlor_icon.ico).
// Build and run from this folder:
//   g++ -std=c++20 -fPIC make_artwork.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_artwork
//   QT_QPA_PLATFORM=offscreen /tmp/make_artwork .
#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <vector>

namespace {

const QColor NAVY("#1F3864");
const QColor TEAL("#2E8FA6");

// The mark: a navy rounded square holding a white ring with a teal tail, a stylised Q.
void draw_mark(QPainter& p, const QRectF& box) {
    // Every measure is a fraction of the width, so the box should be square. At 150 pixels the
    // corner radius is 33 and the pen is 18 wide.
    const double s = box.width();
    QPainterPath square;
    square.addRoundedRect(box, s * 0.22, s * 0.22);
    p.fillPath(square, NAVY);
    const QPointF centre = box.center() - QPointF(s * 0.02, s * 0.02);
    QPen ring(Qt::white, s * 0.12, Qt::SolidLine, Qt::RoundCap);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    // At 150 pixels the radius is 37.5, so the 18-wide stroke covers 28.5 to 46.5 from the centre.
    p.drawEllipse(centre, s * 0.25, s * 0.25);
    QPen tail(TEAL, s * 0.12, Qt::SolidLine, Qt::RoundCap);
    p.setPen(tail);
    // Drawn after the ring so that it lies over it. At 150 pixels it runs from about 25 to 64 from
    // the centre, starting inside the ring's hole and crossing the stroke.
    p.drawLine(centre + QPointF(s * 0.12, s * 0.12), centre + QPointF(s * 0.30, s * 0.30));
}

QImage logo() {
    QImage image(600, 180, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw_mark(p, QRectF(10, 15, 150, 150));
    // Qt substitutes another font when this one is not installed, which changes the lettering.
    QFont word("DejaVu Sans");
    word.setPixelSize(84);
    word.setBold(true);
    p.setFont(word);
    p.setPen(NAVY);
    p.drawText(QRectF(185, 0, 415, 140), Qt::AlignLeft | Qt::AlignVCenter, "Quenlor");
    QFont line("DejaVu Sans");
    line.setPixelSize(26);
    p.setFont(line);
    p.setPen(TEAL);
    p.drawText(QRectF(190, 125, 410, 45), Qt::AlignLeft | Qt::AlignVCenter, "TDS  TOOLS");
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray png_of(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Appends the value low byte first whatever the host's byte order, as the icon format requires: 32
// becomes the bytes 20 00 in hex.
void put16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}
void put32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// A Windows icon file whose images are stored as PNG (valid since Windows Vista).
QByteArray icon_file(const std::vector<int>& sizes) {
    // Images are encoded before the directory is written, because each entry needs the byte length
    // of its own image and of those before it.
    std::vector<QByteArray> images;
    for (int size : sizes) {
        // Each size is drawn afresh rather than scaled from a larger one, with a margin of 3% on
        // each side.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw_mark(p, QRectF(size * 0.03, size * 0.03, size * 0.94, size * 0.94));
        // Painting has to finish before the image is converted and encoded.
        p.end();
        images.push_back(png_of(image.convertToFormat(QImage::Format_ARGB32)));
    }
    QByteArray out;
    // The six-byte header: a reserved zero, type 1 for an icon, and the number of images.
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<quint16>(sizes.size()));
    // Image data starts after the header and one 16-byte entry per image: six sizes give 6 + 96 =
    // 102.
    quint32 offset = 6 + 16 * static_cast<quint32>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Width, then height, in one byte each; 256 does not fit, and the format reads 0 as 256.
        out.append(static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]));
        out.append(static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]));
        out.append('\0');  // no palette
        out.append('\0');
        put16(out, 1);   // colour planes
        put16(out, 32);  // bits per pixel
        put32(out, static_cast<quint32>(images[i].size()));
        put32(out, offset);
        offset += static_cast<quint32>(images[i].size());
    }
    // Same order as the entries, or the offsets would point at the wrong images.
    for (const QByteArray& image : images) out.append(image);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Must exist before any font is used or text is painted.
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    if (!logo().save(folder + "/newquenlorlogo.png", "PNG")) return 1;
    QFile ico(folder + "/quenlor_icon.ico");
    if (!ico.open(QIODevice::WriteOnly)) return 1;
    ico.write(icon_file({16, 24, 32, 48, 64, 256}));
    return 0;
}

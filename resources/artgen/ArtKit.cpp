/*
 * Helpers for an image generator run at build time: fonts, canvases, colour blends, rounded
 * shapes, text, and savers that write PNG or BMP and read the file back to check its header. Every
 * failure goes through fail, which prints to stderr and exits with status 1, so no helper returns
 * an error. Saved images are tagged as 96 dpi.
 */
#include "ArtKit.h"

#include <QFile>
#include <QFontInfo>
#include <QImageWriter>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

namespace art {

namespace {

[[noreturn]] void fail(const QString& why) {
    std::fprintf(stderr, "artgen: %s\n", qPrintable(why));
    std::exit(1);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read back %1").arg(path));
    return f.readAll();
}

// These read fixed-width fields at a byte offset; callers check first that the data is long
// enough.
quint32 be32(const QByteArray& b, int at) {
    return qFromBigEndian<quint32>(b.constData() + at);
}
quint32 le32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 le16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// The 33 bytes cover the 8-byte signature plus the IHDR chunk's length, type, 13 data bytes and
// CRC. Width sits at offset 16 and the colour type at 25.
void checkPng(const QString& path, int width, int height, int colourType) {
    const QByteArray b = readAll(path);
    static const char sig[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 33 || !b.startsWith(QByteArray(sig, 8)) || b.mid(12, 4) != "IHDR")
        fail(QStringLiteral("%1 is not a PNG").arg(path));
    const int w = int(be32(b, 16));
    const int h = int(be32(b, 20));
    const int depth = quint8(b[24]);
    const int type = quint8(b[25]);
    const int interlace = quint8(b[28]);
    if (w != width || h != height || depth != 8 || type != colourType || interlace != 0)
        fail(QStringLiteral("%1: %2x%3 depth %4 type %5 interlace %6")
                 .arg(path)
                 .arg(w)
                 .arg(h)
                 .arg(depth)
                 .arg(type)
                 .arg(interlace));
}

void writeImage(const QImage& img, const QString& path, const char* format) {
    QImageWriter w(path, format);
    if (!w.write(img)) fail(QStringLiteral("cannot write %1: %2").arg(path, w.errorString()));
}

// 96 dots per inch over 0.0254 m per inch is about 3779.5 dots per metre, rounded to 3780.
QImage at96dpi(QImage img) {
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    return img;
}

} // namespace

QFont font(const QString& family, qreal pixelSize, bool bold) {
    QFont f(family);
    // The pixel size is rounded: 10.5 gives 11, 10.4 gives 10.
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Exits when either family resolves to another font, so the art is never drawn in a substitute.
void requireFonts() {
    for (const QString& family : {cjkFamily, latinFamily}) {
        const QFontInfo info(font(family, 12));
        if (info.family() != family)
            fail(QStringLiteral("font \"%1\" is not installed (got \"%2\")").arg(family, info.family()));
    }
}

QImage canvas(int width, int height, QColor fill) {
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return at96dpi(img);
}

void prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// A linear blend per channel, alpha included: t 0 gives a, t 1 gives b, and 0.5 between black and
// white gives mid-grey.
QColor mix(QColor a, QColor b, qreal t) {
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()),
                            lerp(a.blueF(), b.blueF()), lerp(a.alphaF(), b.alphaF()));
}

// Only the colour moves towards white or black; c's alpha is kept.
QColor lighter(QColor c, qreal t) {
    return withAlpha(mix(c, Qt::white, t), c.alpha());
}
QColor darker(QColor c, qreal t) {
    return withAlpha(mix(c, Qt::black, t), c.alpha());
}

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

QPainterPath roundPath(const QRectF& r, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// The rectangle is inset by half the pen width so the stroke stays inside outer: a 2-pixel pen on
// 0,0 10x10 runs along 1,1 to 9,9.
void strokeRound(QPainter& p, const QRect& outer, qreal radius, QColor colour, qreal width) {
    const qreal h = width / 2;
    const QRectF r = QRectF(outer).adjusted(h, h, -h, -h);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width));
    if (radius <= 0)
        p.drawRect(r);
    else
        p.drawRoundedRect(r, radius, radius);
    p.restore();
}

void text(QPainter& p, const QRectF& box, int flags, const QString& s, const QFont& f, QColor colour) {
    p.save();
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, flags, s);
    p.restore();
}

void textShadowed(QPainter& p, const QRectF& box, int flags, const QString& s, const QFont& f, QColor colour,
                  QColor shadow, QPointF offset) {
    // The shadow is drawn first, so the text itself lies on top.
    text(p, box.translated(offset), flags, s, f, shadow);
    text(p, box, flags, s, f, colour);
}

// Saved with straight alpha and checked as PNG colour type 6, RGB with alpha.
void savePng(const QImage& img, const QString& path) {
    writeImage(at96dpi(img.convertToFormat(QImage::Format_ARGB32)), path, "png");
    checkPng(path, img.width(), img.height(), 6);
}

// RGB32 drops alpha, so the file is checked as colour type 2, RGB alone.
void savePngOpaque(const QImage& img, const QString& path) {
    writeImage(at96dpi(img.convertToFormat(QImage::Format_RGB32)), path, "png");
    checkPng(path, img.width(), img.height(), 2);
}

void saveBmp(const QImage& img, const QString& path) {
    // A bitmap has no alpha: every picture saved here is painted opaque.
    writeImage(at96dpi(img.convertToFormat(QImage::Format_RGB888)), path, "bmp");
    const QByteArray b = readAll(path);
    // The 54 bytes are the 14-byte file header and the 40-byte info header that holds width,
    // height, bit count and compression.
    if (b.size() < 54 || !b.startsWith("BM")) fail(QStringLiteral("%1 is not a bitmap").arg(path));
    const int w = int(le32(b, 18));
    const int h = int(le32(b, 22));
    const int bits = le16(b, 28);
    const quint32 compression = le32(b, 30);
    if (w != img.width() || h != img.height() || bits != 24 || compression != 0)
        fail(QStringLiteral("%1: %2x%3, %4 bits, compression %5")
                 .arg(path)
                 .arg(w)
                 .arg(h)
                 .arg(bits)
                 .arg(compression));
}

} // namespace art

// Small drawing helpers shared by the artwork generator: fonts, colours, crisp outlines, text and the
// writers that store the pictures in the exact formats the program loads.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace art {

inline const QString cjkFamily = QStringLiteral("WenQuanYi Zen Hei");
inline const QString latinFamily = QStringLiteral("Liberation Sans");

// A font of the given family at a pixel size; fails hard when the family is not installed, so a
// machine without the fonts never writes pictures with a substitute face.
QFont font(const QString& family, qreal pixelSize, bool bold = false);
void requireFonts();

// A transparent canvas (premultiplied ARGB) of the given size at 96 dpi.
QImage canvas(int width, int height, QColor fill = Qt::transparent);
// A painter with antialiasing for shapes and text.
void prepare(QPainter& p);

QColor mix(QColor a, QColor b, qreal t);
QColor lighter(QColor c, qreal t); // t of the way towards white
QColor darker(QColor c, qreal t);  // t of the way towards black
QColor withAlpha(QColor c, int alpha);

// Rounded rectangle outline on whole pixels: the rectangle's outer edge is `outer`, the pen one pixel.
void strokeRound(QPainter& p, const QRect& outer, qreal radius, QColor colour, qreal width = 1.0);
QPainterPath roundPath(const QRectF& r, qreal radius);

// Text in a box, optionally with a one-pixel shadow below it.
void text(QPainter& p, const QRectF& box, int flags, const QString& s, const QFont& f, QColor colour);
void textShadowed(QPainter& p, const QRectF& box, int flags, const QString& s, const QFont& f, QColor colour,
                  QColor shadow, QPointF offset = {0, 1});

// Writers. Each verifies what it wrote and exits the program on any mismatch.
void savePng(const QImage& img, const QString& path);       // 8-bit RGBA (colour type 6)
void savePngOpaque(const QImage& img, const QString& path); // 8-bit RGB (colour type 2)
void saveBmp(const QImage& img, const QString& path);       // 24-bit uncompressed

} // namespace art

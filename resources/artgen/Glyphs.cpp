/*
 * Draws the bar's two pixel-exact button icons, the five single-ink settings tab icons, the gold
 * bar mark and the cursor hand on a caller's painter. The bar icons and the hand use pixel
 * coordinates with antialiasing switched off where edges must stay one pixel sharp. The tab icons
 * and the gold bar instead scale a fixed design space onto the box. Each function wraps its
 * drawing in save and restore, or in a Units scope that does the same, so pen, brush, hint and
 * transform changes never reach the caller.
 */
#include "Glyphs.h"

#include "ArtKit.h"
#include "GlyphParts.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

namespace glyph {

using namespace parts;

void dailyInfo(QPainter& p, const QRect& box, QColor ink) {
    // A news sheet with a folded corner: outline on pixel centres so every edge is one sharp pixel.
    p.save();
    // Moving to the box's corner lets the sheet use small fixed coordinates: with antialiasing
    // off, each integer vertex falls on one pixel, so the sheet spans columns 3 to 12 and rows 2
    // to 12.
    p.translate(box.topLeft());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    const QPolygon sheet{{3, 2}, {10, 2}, {12, 4}, {12, 12}, {3, 12}};
    p.drawPolygon(sheet);
    p.drawLine(10, 3, 10, 4);
    p.drawLine(11, 4, 11, 4);
    p.fillRect(QRect(5, 4, 3, 3), ink);
    p.drawLine(5, 8, 10, 8);
    p.drawLine(5, 10, 10, 10);
    p.drawLine(9, 6, 10, 6);
    p.restore();
}

void panelOpen(QPainter& p, const QRect& box, QColor ink) {
    p.save();
    p.translate(box.topLeft());
    // Nine 2 x 2 squares with one-pixel gaps cover columns 6 to 13 and rows 5 to 12; whole-pixel
    // rectangles stay crisp whatever hint the caller left on.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.fillRect(QRect(6 + col * 3, 5 + row * 3, 2, 2), ink);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath tri;
    tri.moveTo(15, 7);
    tri.lineTo(21, 7);
    tri.lineTo(18, 10.5);
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(tri);
    p.restore();
}

void tabIcon(QPainter& p, int k, const QRectF& box, QColor ink) {
    // Coordinates and pen widths below are in a 16-unit square, so a 32-pixel box doubles both and
    // the 1.5 stroke becomes 3 pixels.
    Units u(p, box, 16);
    const QPen pen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (k) {
    case 1: { // general: three sliders
        const qreal knobs[] = {10.5, 5, 11.5};
        for (int i = 0; i < 3; ++i) {
            const qreal y = 3.5 + i * 4.5;
            p.setPen(pen);
            p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(QPointF(knobs[i], y), 2.2, 2.2);
        }
        break;
    }
    case 2: { // quotes: candlesticks
        struct C {
            qreal x, top, bottom, bodyTop, bodyBottom;
        };
        const C cs[] = {{3.5, 5, 14, 7.5, 11.5}, {8, 2, 11, 3.5, 8.5}, {12.5, 4, 13, 6, 10}};
        for (const C& c : cs) {
            p.setPen(QPen(ink, 1.1, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(c.x, c.top), QPointF(c.x, c.bottom));
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawRect(QRectF(c.x - 1.5, c.bodyTop, 3, c.bodyBottom - c.bodyTop));
        }
        break;
    }
    case 3: // data display: a screen with stacked bars
        p.drawRoundedRect(QRectF(1.5, 2, 13, 9.5), 1.5, 1.5);
        p.drawLine(QPointF(8, 11.5), QPointF(8, 14));
        p.drawLine(QPointF(4.5, 14.2), QPointF(11.5, 14.2));
        p.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.2, 5.2), QPointF(11.8, 5.2));
        p.drawLine(QPointF(4.2, 8.2), QPointF(9.5, 8.2));
        break;
    case 4: { // floating profit and loss: up and down arrows
        p.drawLine(QPointF(4.5, 14), QPointF(4.5, 2.5));
        p.drawLine(QPointF(1.5, 5.5), QPointF(4.5, 2.2));
        p.drawLine(QPointF(7.5, 5.5), QPointF(4.5, 2.2));
        p.drawLine(QPointF(11.5, 2), QPointF(11.5, 13.5));
        p.drawLine(QPointF(8.5, 10.5), QPointF(11.5, 13.8));
        p.drawLine(QPointF(14.5, 10.5), QPointF(11.5, 13.8));
        break;
    }
    // Any k other than 1 to 4 lands here, 5 included; the narrow ellipse is the meridian and the
    // three lines the equator and two parallels.
    default: // proxy: a globe
        p.setPen(QPen(ink, 1.3));
        p.drawEllipse(QPointF(8, 8), 6.4, 6.4);
        p.drawEllipse(QPointF(8, 8), 2.8, 6.4);
        p.drawLine(QPointF(1.8, 8), QPointF(14.2, 8));
        p.drawLine(QPointF(3.2, 4.6), QPointF(12.8, 4.6));
        p.drawLine(QPointF(3.2, 11.4), QPointF(12.8, 11.4));
        break;
    }
}

void goldBar(QPainter& p, const QRectF& box) {
    // Design space 100 x 60; scaled by the box's width and centred in its height.
    const qreal s = box.width() / 100.0;
    p.save();
    // Moving up by 30 scaled units centres the 60-unit height: a 50-pixel-wide box gives s = 0.5,
    // a bar 30 pixels tall starting 15 above the centre.
    p.translate(box.left(), box.center().y() - 30 * s);
    p.scale(s, s);
    QPainterPath top;
    top.moveTo(27, 8);
    top.lineTo(73, 8);
    top.lineTo(83, 24);
    top.lineTo(17, 24);
    top.closeSubpath();
    QPainterPath front;
    front.moveTo(17, 24);
    front.lineTo(83, 24);
    front.lineTo(97, 54);
    front.lineTo(3, 54);
    front.closeSubpath();
    // The shadow and the outline both use the union, so the seam between top and front is neither
    // darkened twice nor stroked; the light line just below the seam marks that edge instead.
    QPainterPath all = top.united(front);
    // The shadow goes first so the faces painted over it leave only its lower right rim showing.
    fillPath(p, all.translated(1.5, 3), QColor(0, 0, 0, 60));
    QLinearGradient topFill(0, 8, 0, 24);
    topFill.setColorAt(0, QColor(0xff, 0xf4, 0xc0));
    topFill.setColorAt(1, QColor(0xf6, 0xd0, 0x5a));
    fillPath(p, top, topFill);
    QLinearGradient frontFill(0, 24, 0, 54);
    frontFill.setColorAt(0, QColor(0xf7, 0xc6, 0x44));
    frontFill.setColorAt(0.55, QColor(0xe0, 0xa0, 0x1c));
    frontFill.setColorAt(1, QColor(0xb0, 0x74, 0x08));
    fillPath(p, front, frontFill);
    QLinearGradient sheen(20, 18, 70, 62);
    sheen.setColorAt(0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.3, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 70));
    sheen.setColorAt(0.7, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    fillPath(p, front, sheen);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x8a, 0x58, 0x00), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(all);
    p.setPen(QPen(QColor(255, 250, 220, 220), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 25.5), QPointF(81, 25.5));
    p.restore();
}

// There is no box: the hand is drawn at the painter's current origin in pixels, so the caller
// positions it by translating first.
void pointingHand(QPainter& p) {
    QPainterPath hand;
    // The outline climbs the index finger to its rounded tip, then each arc caps one more finger,
    // each lower than the last, before the palm curves to the wrist and the thumb bulges out on
    // the left.
    hand.moveTo(4.5, 15);
    hand.lineTo(4.5, 2.5);
    hand.arcTo(QRectF(4.5, 0.5, 4, 4), 180, -180);
    hand.lineTo(8.5, 10.5);
    hand.arcTo(QRectF(8.5, 8.5, 4, 4), 180, -180);
    hand.lineTo(12.5, 11.5);
    hand.arcTo(QRectF(12.5, 9.5, 4, 4), 180, -180);
    hand.lineTo(16.5, 12.5);
    hand.arcTo(QRectF(16.5, 10.5, 4, 4), 180, -180);
    hand.lineTo(20.5, 21);
    hand.cubicTo(20.5, 24, 19, 26, 17.5, 28.5);
    hand.lineTo(8.5, 28.5);
    hand.lineTo(2, 20.5);
    hand.cubicTo(0.8, 19, 1.5, 16.8, 3.2, 17.6);
    hand.lineTo(4.5, 19);
    hand.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false); // a cursor keeps hard edges
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(hand);
    p.setPen(Qt::black);
    // With antialiasing off these strokes land on whole columns 8, 12 and 16, parting the fingers
    // below their knuckles.
    p.drawLine(8, 11, 8, 15);
    p.drawLine(12, 12, 12, 15);
    p.drawLine(16, 13, 16, 15);
    p.restore();
}

} // namespace glyph

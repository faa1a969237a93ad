// The function panel's nine coloured icons, drawn in a 40 x 40 design space.
#include "ArtKit.h"
#include "GlyphParts.h"
#include "Glyphs.h"

#include <QPolygonF>
#include <QtMath>

namespace glyph {

namespace {

using namespace parts;

const QColor outline(0x6f, 0x82, 0x96);

void iconNews(QPainter& p) {
    const QPainterPath page = art::roundPath(QRectF(7, 4, 26, 32), 2.5);
    // The shadow is painted first, offset down and right, so the page drawn over it leaves only a
    // thin dark rim; every icon that casts a shadow keeps this order.
    softShadow(p, page);
    fillPath(p, page, vertical(4, 36, Qt::white, QColor(0xe9, 0xef, 0xf6)), outline);
    fillPath(p, art::roundPath(QRectF(10, 7.5, 20, 6), 1),
             vertical(7.5, 13.5, QColor(0x4a, 0x9a, 0xf4), QColor(0x1e, 0x62, 0xc8)));
    line(p, {12.5, 10.5}, {22, 10.5}, QColor(255, 255, 255, 220), 1.4);
    fillPath(p, art::roundPath(QRectF(10, 16.5, 8, 7.5), 1),
             vertical(16.5, 24, QColor(0xff, 0xc8, 0x5a), QColor(0xf0, 0x8c, 0x1e)));
    const QColor ink(0x94, 0xa3, 0xb4);
    // The three short lines at y 17.5, 20.7 and 23.9 fit beside the orange block's 16.5 to 24
    // height; the two longer lines below run across the page.
    for (qreal y : {17.5, 20.7, 23.9})
        line(p, {20.5, y}, {30, y}, ink, 1.5);
    line(p, {10.5, 27.5}, {30, 27.5}, ink, 1.5);
    line(p, {10.5, 31}, {25, 31}, ink, 1.5);
}

void iconChart(QPainter& p) {
    const QPainterPath frame = art::roundPath(QRectF(4, 6, 32, 28), 3);
    softShadow(p, frame);
    fillPath(p, frame, vertical(6, 34, Qt::white, QColor(0xea, 0xf1, 0xf8)), outline);
    for (qreal y : {13.5, 20.0, 26.5})
        line(p, {7, y}, {33, y}, QColor(0xd6, 0xe0, 0xec), 1);
    // The same five points serve the filled area and the stroked line; the area drops to y 31 at
    // both ends, and its red fades from alpha 110 at the line's highest point, y 11, to 10 at the
    // bottom.
    const QPolygonF pts{{8, 28}, {14, 21.5}, {20, 24.5}, {27, 15}, {32, 11}};
    QPainterPath area;
    area.addPolygon(pts);
    area.lineTo(32, 31);
    area.lineTo(8, 31);
    area.closeSubpath();
    fillPath(p, area, vertical(11, 31, QColor(0xe8, 0x45, 0x2c, 110), QColor(0xe8, 0x45, 0x2c, 10)));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xe0, 0x3c, 0x24), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(pts);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0xe0, 0x3c, 0x24), 1.6));
    p.drawEllipse(QPointF(32, 11), 2.2, 2.2);
}

void iconBell(QPainter& p) {
    const QColor wave(0xff, 0x86, 0x22);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(wave, 1.8, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(20, 19);
    // drawArc takes sixteenths of a degree: each radius gets a 60-degree arc centred on 0 degrees
    // (right) and one centred on 180 (left), so two rings of waves flank the bell.
    for (qreal r : {13.0, 17.0}) {
        const QRectF arc(c.x() - r, c.y() - r, 2 * r, 2 * r);
        p.drawArc(arc, -30 * 16, 60 * 16);
        p.drawArc(arc, 150 * 16, 60 * 16);
    }
    QPainterPath bell;
    bell.moveTo(12, 26);
    bell.lineTo(12, 18.5);
    bell.cubicTo(12, 12.5, 15.5, 8.5, 20, 8.5);
    bell.cubicTo(24.5, 8.5, 28, 12.5, 28, 18.5);
    bell.lineTo(28, 26);
    bell.lineTo(31, 29);
    bell.lineTo(9, 29);
    bell.closeSubpath();
    softShadow(p, bell);
    QLinearGradient body(11, 0, 29, 0);
    body.setColorAt(0, QColor(0xff, 0xe6, 0x88));
    body.setColorAt(0.45, QColor(0xf8, 0xbe, 0x32));
    body.setColorAt(1, QColor(0xd2, 0x86, 0x08));
    QPainterPath clapper;
    clapper.addEllipse(QPointF(20, 31.5), 2.7, 2.7);
    // The clapper is filled before the bell body and rim, so they cover its top and only the part
    // below the rim's bottom at y 30.5 shows.
    fillPath(p, clapper, QColor(0xc0, 0x78, 0x04), QColor(0x9a, 0x5e, 0x00), 0.8);
    fillPath(p, bell, body, QColor(0xa8, 0x68, 0x00), 1.1);
    fillPath(p, art::roundPath(QRectF(8.5, 27.5, 23, 3), 1.5),
             vertical(27.5, 30.5, QColor(0xf2, 0xb0, 0x2a), QColor(0xc8, 0x82, 0x08)),
             QColor(0xa8, 0x68, 0x00), 0.9);
    QPainterPath knob;
    knob.addEllipse(QPointF(20, 7.2), 2, 2);
    fillPath(p, knob, QColor(0xe3, 0x9a, 0x14), QColor(0xa8, 0x68, 0x00), 0.9);
    QPainterPath shine;
    shine.moveTo(15, 25);
    shine.lineTo(15, 18);
    shine.cubicTo(15, 14.5, 16.5, 12, 18.5, 11.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(shine);
}

void iconLedger(QPainter& p) {
    const QPainterPath book = art::roundPath(QRectF(8, 4, 23, 32), 2.5);
    softShadow(p, book);
    // The page block is drawn before the green cover, which overlaps it up to x 28, leaving a
    // strip on the right whose thin lines read as page edges.
    fillPath(p, art::roundPath(QRectF(26, 6, 5.5, 28), 1.2), QColor(0xf7, 0xf3, 0xe6),
             QColor(0xb3, 0xaa, 0x92), 0.9);
    for (qreal x : {28.0, 29.8})
        line(p, {x, 7.5}, {x, 32.5}, QColor(0xd6, 0xcf, 0xba), 0.7);
    fillPath(p, art::roundPath(QRectF(8, 4, 20, 32), 2.5),
             vertical(4, 36, QColor(0x48, 0xc4, 0x78), QColor(0x1c, 0x86, 0x46)), QColor(0x15, 0x66, 0x36),
             1);
    fillPath(p, art::roundPath(QRectF(8, 4, 4.5, 32), 2), QColor(0x12, 0x5c, 0x30, 150));
    fillPath(p, art::roundPath(QRectF(14.5, 9.5, 10.5, 7.5), 1.2), QColor(255, 255, 255, 235));
    line(p, {16.5, 12}, {23, 12}, QColor(0x1c, 0x86, 0x46), 1.1);
    line(p, {16.5, 14.6}, {21, 14.6}, QColor(0x1c, 0x86, 0x46), 1.1);
    p.save();
    // The pen gets its own frame, moved to (27.5, 24) and turned 32 degrees, so its parts lie
    // along a vertical axis: barrel from -13 to 5.5, tip to 10.5, dark nib in the last units, cap
    // band at the top. Restore drops the rotation but keeps the Units scaling under it.
    p.translate(27.5, 24);
    p.rotate(32);
    QLinearGradient barrel(-2.3, 0, 2.3, 0);
    barrel.setColorAt(0, QColor(0x5a, 0xa8, 0xf6));
    barrel.setColorAt(1, QColor(0x1a, 0x58, 0xb8));
    fillPath(p, art::roundPath(QRectF(-2.3, -13, 4.6, 18.5), 1.2), barrel, QColor(0x14, 0x46, 0x94), 0.8);
    QPainterPath tip;
    tip.moveTo(-2.3, 5.5);
    tip.lineTo(2.3, 5.5);
    tip.lineTo(0, 10.5);
    tip.closeSubpath();
    fillPath(p, tip, QColor(0xf4, 0xd7, 0xa6), QColor(0x8a, 0x6a, 0x3a), 0.7);
    QPainterPath nib;
    nib.moveTo(-0.9, 8.4);
    nib.lineTo(0.9, 8.4);
    nib.lineTo(0, 10.5);
    nib.closeSubpath();
    fillPath(p, nib, QColor(0x30, 0x30, 0x30));
    fillPath(p, art::roundPath(QRectF(-2.3, -13, 4.6, 3.2), 1.2), QColor(0x14, 0x46, 0x94));
    p.restore();
}

void iconIndex(QPainter& p) {
    const qreal heights[] = {8, 12.5, 17, 22.5};
    for (int i = 0; i < 4; ++i) {
        // Bars stand 7 units apart from x 6.5 on a shared bottom at 34, so each top is 34 minus
        // its height; the tallest, 22.5, tops out at 11.5.
        const QRectF bar(6.5 + i * 7, 34 - heights[i], 5, heights[i]);
        const QPainterPath shape = art::roundPath(bar, 1);
        softShadow(p, shape, {0.6, 0.8});
        fillPath(p, shape,
                 vertical(bar.top(), bar.bottom(), QColor(0x62, 0xae, 0xf6), QColor(0x1c, 0x5e, 0xc4)),
                 QColor(0x17, 0x4f, 0xa6), 0.8);
    }
    line(p, {4.5, 34.5}, {35.5, 34.5}, outline, 1.2);
    // The rising curve is stroked first; the filled triangle tipped at (35, 4) then caps its end
    // at (30.5, 7.5).
    QPainterPath arrow;
    arrow.moveTo(6, 21);
    arrow.quadTo(19, 18.5, 30.5, 7.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xe0, 0x3c, 0x24), 2.3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arrow);
    QPainterPath head;
    head.moveTo(35, 4);
    head.lineTo(33.2, 12);
    head.lineTo(27, 6.2);
    head.closeSubpath();
    fillPath(p, head, QColor(0xe0, 0x3c, 0x24), QColor(0xe0, 0x3c, 0x24), 0.8);
}

void iconMonitor(QPainter& p) {
    // The stand is painted first so the bezel, reaching down to y 29, hides its top at y 28.
    QPainterPath stand;
    stand.moveTo(16.5, 28);
    stand.lineTo(23.5, 28);
    stand.lineTo(25.5, 33.5);
    stand.lineTo(14.5, 33.5);
    stand.closeSubpath();
    fillPath(p, stand, vertical(28, 33.5, QColor(0xb8, 0xc4, 0xd0), QColor(0x8a, 0x9a, 0xac)));
    fillPath(p, art::roundPath(QRectF(10.5, 32.5, 19, 3), 1.5), QColor(0x7a, 0x8c, 0xa0));
    const QPainterPath bezel = art::roundPath(QRectF(3, 5, 34, 24), 2.5);
    softShadow(p, bezel);
    fillPath(p, bezel, vertical(5, 29, QColor(0xe2, 0xe9, 0xf0), QColor(0xa4, 0xb2, 0xc2)),
             QColor(0x62, 0x76, 0x8c), 1);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(7.5, 26.5, QColor(0x26, 0x3a, 0x56), QColor(0x10, 0x1a, 0x2a)));
    p.drawRect(QRectF(5.5, 7.5, 29, 19));
    struct Candle {
        qreal x, wickTop, wickBottom, bodyTop, bodyBottom;
        bool up;
    };
    // Each candle gives its x, wick span and body span; up candles are red, the rest green, and
    // the candles sit 5 units apart from 9.5 to 29.5.
    const Candle candles[] = {{9.5, 17, 24.5, 19, 23, false},
                              {14.5, 15, 23, 16.5, 21, true},
                              {19.5, 13.5, 21, 15, 18.5, false},
                              {24.5, 11, 18.5, 12, 17, true},
                              {29.5, 9, 15.5, 10, 14, true}};
    for (const Candle& c : candles) {
        const QColor col = c.up ? QColor(0xff, 0x5a, 0x46) : QColor(0x3c, 0xd0, 0x72);
        line(p, {c.x, c.wickTop}, {c.x, c.wickBottom}, col, 0.9);
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawRect(QRectF(c.x - 1.6, c.bodyTop, 3.2, c.bodyBottom - c.bodyTop));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    // Drawn last, the faint glare washes over the candles too, a trapezoid over the screen's left
    // side from its top edge to its bottom.
    QPainterPath glare;
    glare.moveTo(5.5, 7.5);
    glare.lineTo(22, 7.5);
    glare.lineTo(12, 26.5);
    glare.lineTo(5.5, 26.5);
    glare.closeSubpath();
    p.drawPath(glare);
}

void iconTrade(QPainter& p) {
    // Each arrow is a shaft rectangle united with a triangular head; the shaft reaches one unit
    // into the head, so the union has one outline and no seam.
    QPainterPath right;
    right.addRect(QRectF(5, 10, 20, 6));
    QPainterPath headR;
    headR.moveTo(24, 5.5);
    headR.lineTo(34.5, 13);
    headR.lineTo(24, 20.5);
    headR.closeSubpath();
    right = right.united(headR);
    QPainterPath left;
    left.addRect(QRectF(15, 24, 20, 6));
    QPainterPath headL;
    headL.moveTo(16, 19.5);
    headL.lineTo(5.5, 27);
    headL.lineTo(16, 34.5);
    headL.closeSubpath();
    left = left.united(headL);
    // Both shadows come before either fill, so neither shadow falls on the other arrow.
    softShadow(p, right);
    softShadow(p, left);
    fillPath(p, right, vertical(5.5, 20.5, QColor(0xff, 0x7a, 0x5c), QColor(0xd8, 0x30, 0x1c)),
             QColor(0xa8, 0x22, 0x12), 1);
    fillPath(p, left, vertical(19.5, 34.5, QColor(0x52, 0xd0, 0x7e), QColor(0x16, 0x90, 0x48)),
             QColor(0x10, 0x6a, 0x34), 1);
}

// Gives each tooth five points, angles clockwise from straight up: a root at the middle of the gap
// before it, a root at the tooth's flank, two tips either side of its centre and a root on the far
// flank. With 8 teeth the step is 45 degrees, so tooth 0 has tips at -7.65 and 7.65 degrees, roots
// at -12.15 and 12.15, and its gap centre at -22.5. The centre hole is then subtracted; teeth must
// be positive.
QPainterPath gearShape(QPointF c, qreal tip, qreal root, int teeth, qreal hole) {
    QPolygonF poly;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = 360.0 * i / teeth;
        const qreal step = 360.0 / teeth;
        const auto at = [&](qreal r, qreal deg) {
            const qreal rad = qDegreesToRadians(deg - 90);
            return QPointF(c.x() + r * qCos(rad), c.y() + r * qSin(rad));
        };
        poly << at(root, a - step / 2) << at(root, a - step * 0.27) << at(tip, a - step * 0.17)
             << at(tip, a + step * 0.17) << at(root, a + step * 0.27);
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    QPainterPath h;
    h.addEllipse(c, hole, hole);
    return path.subtracted(h);
}

void iconGear(QPainter& p) {
    // Tip radius 16 and root 12 make teeth 4 units deep; the highlight ring at 8.6 lies between
    // the 5.2 hole and the roots.
    const QPainterPath gear = gearShape({20, 20}, 16, 12, 8, 5.2);
    softShadow(p, gear);
    QLinearGradient g(8, 6, 32, 34);
    g.setColorAt(0, QColor(0xb4, 0xc6, 0xd8));
    g.setColorAt(1, QColor(0x4a, 0x64, 0x80));
    fillPath(p, gear, g, QColor(0x3a, 0x50, 0x68), 1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.2));
    p.drawEllipse(QPointF(20, 20), 8.6, 8.6);
}

void iconAbout(QPainter& p) {
    QPainterPath disc;
    disc.addEllipse(QPointF(20, 20), 15.5, 15.5);
    softShadow(p, disc);
    QLinearGradient g(0, 4.5, 0, 35.5);
    g.setColorAt(0, QColor(0x66, 0xb4, 0xfa));
    g.setColorAt(1, QColor(0x17, 0x5c, 0xc2));
    fillPath(p, disc, g, QColor(0x12, 0x4c, 0xa2), 1);
    QPainterPath gloss;
    gloss.addEllipse(QRectF(9, 6.5, 22, 12));
    fillPath(p, gloss, vertical(6.5, 18.5, QColor(255, 255, 255, 90), QColor(255, 255, 255, 0)));
    QPainterPath dot;
    dot.addEllipse(QPointF(20, 12.5), 2.5, 2.5);
    fillPath(p, dot, Qt::white);
    fillPath(p, art::roundPath(QRectF(17.7, 16.8, 4.6, 12.5), 1.6), Qt::white);
}

} // namespace

void panelIcon(QPainter& p, int n, const QRectF& box) {
    // The Units scope maps the 40-unit design onto the box for the whole switch and restores the
    // painter when it ends; 1 to 8 pick an icon, and any other value, 9 included, draws the about
    // icon.
    Units u(p, box, 40);
    switch (n) {
    case 1:
        iconNews(p);
        break;
    case 2:
        iconChart(p);
        break;
    case 3:
        iconBell(p);
        break;
    case 4:
        iconLedger(p);
        break;
    case 5:
        iconIndex(p);
        break;
    case 6:
        iconMonitor(p);
        break;
    case 7:
        iconTrade(p);
        break;
    case 8:
        iconGear(p);
        break;
    default:
        iconAbout(p);
        break;
    }
}

} // namespace glyph

/*
 * Paints a header strip into a new pixmap. The steps are a vertical sky gradient with a gloss
 * band, a round gold seal with an ingot on it, the bold product name with the title after it, and
 * tab outlines with rounded tops at the given rects. tabsBehind derives those rects from the
 * labels' geometry, widened a little. InfoBrowser and Kanpan cache the result and rebuild it only
 * when its size changes.
 */
#include "market/HeaderStrip.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap headerStrip(QSize size, const QString& title, const QList<QRect>& tabs) {
    // The pixmap is not cleared first; the opaque sky fill over its whole rect covers every pixel.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0xf7, 0xfa, 0xfe));
    sky.setColorAt(1, QColor(0xd6, 0xe4, 0xf5));
    p.fillRect(pm.rect(), sky);
    // A soft band of light across the upper half.
    QLinearGradient gloss(0, 0, 0, size.height() / 2.0);
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    // The gloss fades from partly transparent white at the top to nothing at half height, so the
    // lower half shows only the sky.
    p.fillRect(QRect(0, 0, size.width(), size.height() / 2), gloss);

    // The logo: a gold ingot on a round seal.
    const int seal = qMin(size.height() - 10, 40);
    // The seal is at most 40 pixels and is 10 less than the strip's height, centred vertically 8
    // pixels from the left. For example, a height of 50 gives a 40-pixel seal with its top at 5.
    const QRectF sealRect(8, (size.height() - seal) / 2.0, seal, seal);
    // Offsetting the gradient's centre up and to the left by a fifth of the seal puts the
    // highlight toward the upper left.
    QRadialGradient gold(sealRect.center() - QPointF(seal / 5.0, seal / 5.0), seal * 0.7);
    gold.setColorAt(0, QColor(0xff, 0xf0, 0xa8));
    gold.setColorAt(1, QColor(0xd4, 0x9a, 0x1c));
    p.setPen(QPen(QColor(0x8a, 0x5c, 0x08), 1.5));
    p.setBrush(gold);
    p.drawEllipse(sealRect);
    QPainterPath ingot;
    const QPointF c = sealRect.center();
    const double w = seal * 0.56, h = seal * 0.3;
    // The ingot is a trapezoid. Its top edge is w wide, a quarter of h above the centre, and its
    // narrower bottom edge, 2w/3 wide, lies h/1.6 below the centre.
    ingot.moveTo(c.x() - w / 2, c.y() - h / 4);
    ingot.lineTo(c.x() + w / 2, c.y() - h / 4);
    ingot.lineTo(c.x() + w / 3, c.y() + h / 1.6);
    ingot.lineTo(c.x() - w / 3, c.y() + h / 1.6);
    ingot.closeSubpath();
    p.setBrush(QColor(0xf7, 0xc8, 0x3a));
    p.setPen(QPen(QColor(0x8a, 0x5c, 0x08), 1));
    p.drawPath(ingot);
    // This ellipse sits on the trapezoid's top edge, with the same brush and pen.
    p.drawEllipse(QPointF(c.x(), c.y() - h / 4), w / 4.5, h / 2.2);

    // Product name and title.
    QFont name(QStringLiteral("Liberation Sans"));
    // The name's pixel size is two fifths of the height, but never below 12. For example, a height
    // of 50 gives 20.
    name.setPixelSize(qMax(12, size.height() * 2 / 5));
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(0x1f, 0x4e, 0x8c));
    const int textLeft = int(sealRect.right()) + 10;
    const QFontMetrics nm(name);
    // The ascent is centred about mid-height and the text raised 2 pixels. For example, a height
    // of 50 and an ascent of 18 give a baseline of 25 + 9 - 2 = 32.
    const int baseline = size.height() / 2 + nm.ascent() / 2 - 2;
    p.drawText(textLeft, baseline, QStringLiteral("Varnelo"));
    QFont sub(QStringLiteral("WenQuanYi Zen Hei"));
    sub.setPixelSize(qMax(11, size.height() / 3));
    p.setFont(sub);
    p.setPen(QColor(0xa8, 0x6c, 0x08));
    // The title starts 8 pixels after the product name's advance, on the same baseline.
    p.drawText(textLeft + nm.horizontalAdvance(QStringLiteral("Varnelo")) + 8, baseline, title);

    // Light tabs behind the link labels.
    p.setPen(QPen(QColor(0xa9, 0xc2, 0xe2), 1));
    p.setBrush(Qt::white);
    for (const QRect& t : tabs) {
        QPainterPath tab;
        const QRectF r(t);
        // The path is left open at the bottom, with its sides reaching one pixel below the rect.
        // drawPath fills the implicitly closed shape white but strokes only the sides and the top,
        // which has corners rounded over 4 pixels.
        tab.moveTo(r.left(), r.bottom() + 1);
        tab.lineTo(r.left(), r.top() + 4);
        tab.quadTo(r.left(), r.top(), r.left() + 4, r.top());
        tab.lineTo(r.right() - 4, r.top());
        tab.quadTo(r.right(), r.top(), r.right(), r.top() + 4);
        tab.lineTo(r.right(), r.bottom() + 1);
        p.drawPath(tab);
    }
    return pm;
}

QList<QRect> tabsBehind(const QList<QWidget*>& labels) {
    // Each label's geometry is widened by 3 pixels on every side, so with labels that are children
    // of the window, each tab frames its label where the strip is drawn at the window's origin.
    QList<QRect> out;
    for (const QWidget* l : labels)
        out.append(l->geometry().adjusted(-3, -3, 3, 3));
    return out;
}

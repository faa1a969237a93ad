// Building blocks of the vector glyphs: a unit design space and a few fill and stroke helpers.
#pragma once

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace glyph::parts {

// Maps a square design space of `size` units onto the box for the painter's lifetime.
class Units {
public:
    Units(QPainter& p, const QRectF& box, qreal size) : m_p(p) {
        m_p.save();
        m_p.translate(box.topLeft());
        m_p.scale(box.width() / size, box.height() / size);
    }
    ~Units() { m_p.restore(); }
    Units(const Units&) = delete;
    Units& operator=(const Units&) = delete;

private:
    QPainter& m_p;
};

inline QLinearGradient vertical(qreal y0, qreal y1, QColor a, QColor b) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

inline void fillPath(QPainter& p, const QPainterPath& path, const QBrush& brush, QColor pen = Qt::transparent,
                     qreal width = 1.0) {
    p.setBrush(brush);
    p.setPen(pen.alpha() == 0 ? QPen(Qt::NoPen)
                              : QPen(pen, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

inline void line(QPainter& p, QPointF a, QPointF b, QColor c, qreal width) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
}

inline void softShadow(QPainter& p, const QPainterPath& shape, QPointF offset = {0.8, 1.4}) {
    fillPath(p, shape.translated(offset), QColor(20, 30, 50, 45));
}

} // namespace glyph::parts

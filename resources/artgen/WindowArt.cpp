// Pictures of the program's other windows: the function panel and its hover keys, the settings
// dialog's selected tabs, the start-up splash, the About box, the program icon, the pointing hand and
// the skinned title strip.
#include "ArtKit.h"
#include "Glyphs.h"
#include "Pictures.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace pictures {

using namespace art;

namespace {

// Captions for the nine panel keys, in panelCell order: row by row, left to right. panelFace reads
// entry n - 1 for key n over 1..9, so the list needs at least nine entries in that order.
const QStringList panelLabels{
    QStringLiteral("资讯数据"), QStringLiteral("图表走势"), QStringLiteral("声信报警"),
    QStringLiteral("在线记账"), QStringLiteral("股指期货"), QStringLiteral("K线看盘"),
    QStringLiteral("模拟交易"), QStringLiteral("系统设置"), QStringLiteral("关于Pello")};

// Titles of the five settings tabs. optionTab clamps its index to 0..4 here, and optionsBackground
// reads the same list for its plain items, so a selected tab and its plain item carry the same
// words.
const QStringList tabTitles{QStringLiteral("常规设置"), QStringLiteral("行情设置"),
                            QStringLiteral("数据显示"), QStringLiteral("浮动盈亏"),
                            QStringLiteral("代理设置")};

// darkBrandField uses navy and navyDeep as its middle and end stops. navy alone is also the fill
// colour of the splash and title-strip canvases before their own gradients cover them.
const QColor navy(0x0c, 0x1a, 0x34);
const QColor navyDeep(0x05, 0x0b, 0x18);
// Gold for the splash's link text.
const QColor goldText(0xf6, 0xd2, 0x6a);

// Gradient along y only, from colour a at y0 to b at y1. Outside that span Qt's default pad spread
// repeats the end colours, so a fill larger than the span stays solid at both ends.
QLinearGradient vertical(qreal y0, qreal y1, QColor a, QColor b) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// The brand name as a gold-filled outline with a soft shadow, its left baseline at `at`.
void brandName(QPainter& p, QPointF at, qreal px) {
    // The shadow is the same outline shifted down by px / 22 (about 2.4 px at 52, 2 px at 44) and
    // drawn first, so the gold fill covers all but its lower rim. The fill gradient spans the
    // text's own bounding box, so the stops at 0.5 and 0.52 make a near-hard step across the
    // middle of the letters at any size. Leaves the painter with no pen and the gold brush.
    QPainterPath name;
    name.addText(at, font(latinFamily, px, true), QStringLiteral("Varnelo"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(name.translated(0, px / 22));
    const QRectF b = name.boundingRect();
    QLinearGradient g(0, b.top(), 0, b.bottom());
    g.setColorAt(0, QColor(0xff, 0xf3, 0xc4));
    g.setColorAt(0.5, QColor(0xf4, 0xc8, 0x4c));
    g.setColorAt(0.52, QColor(0xe2, 0xa8, 0x28));
    g.setColorAt(1, QColor(0xc4, 0x86, 0x12));
    p.setBrush(g);
    p.drawPath(name);
}

// Declared ahead because backdropChart, defined next, calls it.
void backdropChartLine(QPainter& p, const QRectF& area);

// A faint rising price line, the backdrop of the dark brand panels.
void backdropChart(QPainter& p, const QRectF& area, bool fadeLeft) {
    // Drawn on a layer of its own so that its left end can fade out instead of stopping at an edge.
    const QRect box = area.toAlignedRect();
    // The layer matches the whole-pixel box around the area. Translating by its top-left lets
    // backdropChartLine work in the area's own coordinates.
    QImage layer = canvas(box.width(), box.height());
    QPainter lp(&layer);
    prepare(lp);
    lp.translate(-box.topLeft());
    backdropChartLine(lp, area);
    // DestinationIn keeps what the line already put on the layer and multiplies its alpha by the
    // fade, so it must run after the line is drawn. The fade climbs over the first 35% of the
    // width: for the splash area of 335 px, from x 120 to about 237.
    if (fadeLeft) {
        QLinearGradient fade(box.left(), 0, box.left() + box.width() * 0.35, 0);
        fade.setColorAt(0, QColor(0, 0, 0, 0));
        fade.setColorAt(1, QColor(0, 0, 0, 255));
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        lp.fillRect(box, fade);
    }
    // The layer's painter must be finished before the layer is drawn as a source image.
    lp.end();
    p.drawImage(box.topLeft(), layer);
}

void backdropChartLine(QPainter& p, const QRectF& area) {
    // Points are fractions of the area, x from the left and y from the top, so y falling from 0.80
    // to 0.12 makes the line rise towards the right.
    const qreal pts[][2] = {{0.00, 0.80}, {0.08, 0.72}, {0.15, 0.76}, {0.24, 0.60},
                            {0.31, 0.66}, {0.40, 0.48}, {0.48, 0.54}, {0.57, 0.38},
                            {0.66, 0.44}, {0.75, 0.28}, {0.84, 0.32}, {1.00, 0.12}};
    QPolygonF line;
    for (const auto& pt : pts)
        line << QPointF(area.left() + pt[0] * area.width(), area.top() + pt[1] * area.height());
    // The fill follows the line and closes along the bottom corners, so the translucent gold wash
    // sits only under the line and fades to nothing at the bottom.
    QPainterPath fill;
    fill.addPolygon(line);
    fill.lineTo(area.bottomRight());
    fill.lineTo(area.bottomLeft());
    fill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(
        vertical(area.top(), area.bottom(), QColor(0xf4, 0xc8, 0x4c, 46), QColor(0xf4, 0xc8, 0x4c, 0)));
    p.drawPath(fill);
    // Brush cleared before the stroke pass, leaving only the 1.3 px rounded gold line on top of
    // the wash.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xf4, 0xc8, 0x4c, 90), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(line);
}

void darkBrandField(QPainter& p, const QRect& r) {
    // Diagonal base from a lighter blue at top-left to navyDeep at bottom-right, with a gold glow
    // centred 22% across and 36% down. In the About box's 272 x 373 field that is about (60, 134),
    // with a radius of about 114.
    QLinearGradient base(r.topLeft(), r.bottomRight());
    base.setColorAt(0, QColor(0x14, 0x2a, 0x50));
    base.setColorAt(0.55, navy);
    base.setColorAt(1, navyDeep);
    p.fillRect(r, base);
    QRadialGradient glow(r.left() + r.width() * 0.22, r.top() + r.height() * 0.36, r.width() * 0.42);
    glow.setColorAt(0, QColor(0xf4, 0xc8, 0x4c, 52));
    glow.setColorAt(1, QColor(0xf4, 0xc8, 0x4c, 0));
    p.fillRect(r, glow);
}

void hangingButton(QPainter& p, const QRect& r, QColor top, QColor bottom, QColor edge) {
    QPainterPath shape;
    // The rounded shape reaches 4 px above r and is then cut back to r, so only the bottom corners
    // stay rounded and the button seems to hang from the strip's top edge. Half-pixel insets put
    // the 1 px edge on whole pixels.
    const QRectF f = QRectF(r).adjusted(0.5, -4, -0.5, -0.5);
    shape.addRoundedRect(f, 3, 3);
    QPainterPath clip;
    clip.addRect(QRectF(r));
    shape = shape.intersected(clip);
    // QRect::bottom() is the last row, one less than top + height, so the gradient ends at
    // bottom() + 1 to cover the full height.
    p.setBrush(vertical(r.top(), r.bottom() + 1, top, bottom));
    p.setPen(QPen(edge, 1));
    p.drawPath(shape);
}

} // namespace

QRect panelCell(int n) {
    // The hover keys' places: left and top of each picture control, in whole pixels.
    static const QPoint at[] = {{15, 14},  {100, 14}, {185, 14},  {16, 97},  {100, 97},
                                {185, 97}, {16, 180}, {100, 180}, {185, 180}};
    // n is clamped, so 0 or less gives key 1 at (15, 14) and 10 or more gives key 9 at (185, 180).
    return QRect(at[qBound(1, n, 9) - 1], QSize(80, 80));
}

// lit is compared with each key number, so the default 0, or any value outside 1..9, draws no key
// highlighted.
QImage panelFace(int lit) {
    QImage img = canvas(277, 277);
    QPainter p(&img);
    prepare(p);
    p.fillRect(img.rect(), vertical(0, 277, QColor(0xfb, 0xfc, 0xfe), QColor(0xe4, 0xea, 0xf2)));
    strokeRound(p, img.rect(), 4.5, QColor(0x86, 0x96, 0xaa));
    strokeRound(p, img.rect().adjusted(1, 1, -1, -1), 3.5, QColor(255, 255, 255, 200));

    // Etched separators between the keys, fading at their ends.
    const auto groove = [&](QPointF a, QPointF b) {
        // Each groove is a grey line plus a white line one pixel to its right (vertical groove) or
        // below it (horizontal). Both are fully opaque from 15% to 85% of their length and
        // transparent at the ends.
        QLinearGradient fade(a, b);
        fade.setColorAt(0, QColor(0xc6, 0xd0, 0xdc, 0));
        fade.setColorAt(0.15, QColor(0xc6, 0xd0, 0xdc, 255));
        fade.setColorAt(0.85, QColor(0xc6, 0xd0, 0xdc, 255));
        fade.setColorAt(1, QColor(0xc6, 0xd0, 0xdc, 0));
        p.setPen(QPen(QBrush(fade), 1));
        p.drawLine(a, b);
        QLinearGradient fadeLight(a, b);
        fadeLight.setColorAt(0, QColor(255, 255, 255, 0));
        fadeLight.setColorAt(0.15, QColor(255, 255, 255, 230));
        fadeLight.setColorAt(0.85, QColor(255, 255, 255, 230));
        fadeLight.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(QPen(QBrush(fadeLight), 1));
        // A groove counts as vertical when both ends share x; any other pair gets the downward
        // step.
        const QPointF step = a.x() == b.x() ? QPointF(1, 0) : QPointF(0, 1);
        p.drawLine(a + step, b + step);
    };
    // The .5 coordinates centre each 1 px line on one pixel column or row in the gaps between
    // cells. Key 1 ends at x 94 and key 2 starts at 100, so x 97.5 falls between them.
    groove({97.5, 16}, {97.5, 261});
    groove({182.5, 16}, {182.5, 261});
    groove({16, 95.5}, {261, 95.5});
    groove({16, 178.5}, {261, 178.5});

    const QFont labelFont = font(cjkFamily, 12);
    for (int n = 1; n <= 9; ++n) {
        const QRect cell = panelCell(n);
        const bool on = n == lit;
        if (on) {
            // The highlight is inset 2 px, giving a 76 x 76 rounded key with a gold edge and a
            // white inner rim.
            const QRect key = cell.adjusted(2, 2, -2, -2);
            p.setPen(Qt::NoPen);
            p.setBrush(vertical(key.top(), key.bottom(), QColor(0xff, 0xf8, 0xe0), QColor(0xff, 0xd8, 0x86)));
            p.drawRoundedRect(QRectF(key), 6, 6);
            strokeRound(p, key, 6, QColor(0xe2, 0xa0, 0x30));
            strokeRound(p, key.adjusted(1, 1, -1, -1), 5, QColor(255, 255, 255, 170));
        }
        // The icon is 40 px square and centred across the 80 px cell, with 20 px on each side. The
        // caption row below it runs from 54 to 72.
        glyph::panelIcon(p, n, QRectF(cell.left() + 20, cell.top() + 9, 40, 40));
        text(p, QRectF(cell.left(), cell.top() + 54, 80, 18), Qt::AlignCenter, panelLabels[n - 1], labelFont,
             on ? QColor(0x6a, 0x3c, 0x00) : QColor(0x2e, 0x3a, 0x4a));
    }
    return img;
}

QImage panelHover(int n) {
    // Renders the whole face with key n lit and crops that key's cell, so the hover picture
    // matches the face pixel for pixel.
    return panelFace(n).copy(panelCell(n));
}

QImage optionTab(int k) {
    // White canvas, so the corners left outside the rounded tab are white, like the navigation
    // column they are laid over.
    QImage img = canvas(123, 29, Qt::white);
    QPainter p(&img);
    prepare(p);
    const QRect tab = img.rect();
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(0, 29, QColor(0xff, 0xb2, 0x4c), QColor(0xf0, 0x74, 0x0e)));
    p.drawRoundedRect(QRectF(tab), 5, 5);
    // Gloss over the upper half, rows 1 to 15, fading from translucent white to clear.
    p.setBrush(vertical(1, 15, QColor(255, 255, 255, 80), QColor(255, 255, 255, 0)));
    p.drawRoundedRect(QRectF(1, 1, 121, 14), 4, 4);
    strokeRound(p, tab, 5, QColor(0xd4, 0x5e, 0x04));
    strokeRound(p, tab.adjusted(1, 1, -1, -1), 4, QColor(255, 255, 255, 70));
    const QColor shadow(0xa8, 0x40, 0x00, 150);
    // The icon is drawn twice, first in the shadow colour 1 px lower and then in white over it,
    // giving a drop shadow.
    glyph::tabIcon(p, k, QRectF(11, 7.5, 15, 15), shadow);
    glyph::tabIcon(p, k, QRectF(11, 6.5, 15, 15), Qt::white);
    // Icon at (11, 6.5) and text box from x 34 are the same offsets optionsBackground uses for its
    // plain items, so a tab pasted at an item's place lines up with it.
    textShadowed(p, QRectF(34, 0, 85, 29), Qt::AlignVCenter | Qt::AlignLeft, tabTitles[qBound(1, k, 5) - 1],
                 font(cjkFamily, 13), Qt::white, shadow);
    return img;
}

QImage optionsBackground() {
    QImage img = canvas(500, 401, Qt::white);
    QPainter p(&img);
    prepare(p);
    // Navigation column on the left; white under the tabs so the selected tab's corners fit.
    p.fillRect(QRect(0, 0, 140, 401), Qt::white);
    // The edge gradient is defined from x 128 but filled only from 131. The 9 px strip therefore
    // starts about a quarter opaque (3 of 12 px) and reaches full tint at 140.
    QLinearGradient columnEdge(128, 0, 140, 0);
    columnEdge.setColorAt(0, QColor(0xe8, 0xee, 0xf5, 0));
    columnEdge.setColorAt(1, QColor(0xe8, 0xee, 0xf5, 255));
    p.fillRect(QRect(131, 0, 9, 401), columnEdge);
    // Top-left of each item's 123 x 29 place, the size of an optionTab picture. The first item
    // sits 2 px further right than the others.
    const QPoint items[] = {{8, 18}, {6, 56}, {6, 93}, {6, 132}, {6, 171}};
    const QColor ink(0x4a, 0x62, 0x80);
    for (int k = 1; k <= 5; ++k) {
        const QPoint at = items[k - 1];
        glyph::tabIcon(p, k, QRectF(at.x() + 11, at.y() + 6.5, 15, 15), ink);
        text(p, QRectF(at.x() + 34, at.y(), 85, 29), Qt::AlignVCenter | Qt::AlignLeft, tabTitles[k - 1],
             font(cjkFamily, 13), QColor(0x2a, 0x36, 0x48));
    }
    p.fillRect(QRect(14, 210, 110, 1), QColor(0xdc, 0xe3, 0xec));
    glyph::goldBar(p, QRectF(44, 250, 50, 30));
    text(p, QRectF(0, 284, 138, 20), Qt::AlignCenter, QStringLiteral("Varnelo"), font(latinFamily, 13, true),
         QColor(0x9a, 0x7a, 0x30));
    // The framed white area that holds the pages.
    const QRect pages(146, 3, 349, 356);
    // Drop shadow first, as the frame shifted 1 right and 2 down at low alpha, then the white
    // pages box over it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x30, 0x48, 22));
    p.drawRoundedRect(QRectF(pages).translated(1, 2), 4, 4);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(pages), 4, 4);
    strokeRound(p, pages, 4, QColor(0xb4, 0xc2, 0xd2));
    // A faint rule 4 px below the pages box, which ends at row 358.
    p.fillRect(QRect(146, 362, 349, 1), QColor(0xe4, 0xe9, 0xef));
    return img;
}

QImage miniSiteBackground() {
    QImage img = canvas(600, 430, Qt::white);
    QPainter p(&img);
    prepare(p);
    // Pale blue wash over the whole popup, then a 30 px lilac band along the bottom from row 400
    // with a darker line at its top.
    p.fillRect(img.rect(), vertical(0, 430, QColor(0xec, 0xfa, 0xfe), QColor(0xd6, 0xf1, 0xfa)));
    QLinearGradient band(0, 400, 0, 430);
    band.setColorAt(0, QColor(0xe4, 0xdc, 0xf6));
    band.setColorAt(1, QColor(0xc8, 0xb8, 0xec));
    p.fillRect(QRect(0, 400, 600, 30), band);
    p.fillRect(QRect(0, 400, 600, 1), QColor(0xb0, 0x9c, 0xe0));
    // Square outline: a dark outer pixel and a translucent white pixel just inside it.
    strokeRound(p, img.rect(), 0, QColor(0x14, 0x3c, 0x80));
    strokeRound(p, img.rect().adjusted(1, 1, -1, -1), 0, QColor(255, 255, 255, 150));
    return img;
}

QImage splash() {
    // darkBrandField covers the whole navy canvas. The faint chart then sits behind the text,
    // fading in from its left end at x 120.
    QImage img = canvas(455, 245, navy);
    QPainter p(&img);
    prepare(p);
    darkBrandField(p, img.rect());
    backdropChart(p, QRectF(120, 40, 335, 130), true);

    glyph::goldBar(p, QRectF(34, 50, 100, 60));
    // Name baseline at (150, 98) in 52 px type. The tagline and the spaced capitals run below it,
    // in boxes starting a few pixels further right.
    brandName(p, QPointF(150, 98), 52);
    text(p, QRectF(153, 106, 290, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("纸黄金行情报价"),
         font(cjkFamily, 17), QColor(0xee, 0xe2, 0xba));
    // AbsoluteSpacing adds 2.2 px between the letters of the small capitals line.
    QFont small = font(latinFamily, 10);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    text(p, QRectF(154, 131, 290, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PAPER GOLD QUOTES"),
         small, QColor(0x8e, 0xa6, 0xc8));

    // The dot's track: a faint groove across the full width under the status line.
    p.fillRect(QRect(0, 182, 455, 11), vertical(182, 193, QColor(0, 0, 0, 70), QColor(0, 0, 0, 30)));
    // Highlights for the track just filled at rows 182 to 192: a faint white line at its lower
    // edge (193) and a cyan one through its middle (187).
    p.fillRect(QRect(0, 193, 455, 1), QColor(255, 255, 255, 22));
    p.fillRect(QRect(0, 187, 455, 1), QColor(128, 255, 255, 45));

    // Bottom band: version at the left, the home-page link at the right.
    p.fillRect(QRect(0, 210, 455, 35), QColor(0, 0, 0, 70));
    // Thin gold line along the top of the darkened bottom band, which covers rows 210 to 244.
    p.fillRect(QRect(0, 210, 455, 1), QColor(0xf4, 0xc8, 0x4c, 60));
    text(p, QRectF(14, 216, 200, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Varnelo 1.6"),
         font(latinFamily, 11), QColor(0x8e, 0xa6, 0xc8));
    const QFont link = font(cjkFamily, 12);
    text(p, QRectF(336, 216, 110, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("官方网站 ›"), link,
         goldText);

    // Square two-pixel border: translucent gold outside, dark inside.
    strokeRound(p, img.rect(), 0, QColor(0xd8, 0xb0, 0x50, 170));
    strokeRound(p, img.rect().adjusted(1, 1, -1, -1), 0, QColor(0, 0, 0, 90));
    return img;
}

QImage aboutBackground() {
    QImage img = canvas(564, 373, Qt::white);
    QPainter p(&img);
    prepare(p);
    p.fillRect(img.rect(), vertical(0, 373, Qt::white, QColor(0xf1, 0xf4, 0xf8)));
    const QRect brand(0, 0, 272, 373);
    darkBrandField(p, brand);
    backdropChart(p, QRectF(0, 230, 272, 120), false);
    glyph::goldBar(p, QRectF(86, 78, 100, 60));
    // The probe measures the name's width at 44 px, and that width does not depend on where the
    // text is placed. brandName can then start at 136 minus half the width, centring the name in
    // the 272 px brand field.
    QPainterPath probe;
    probe.addText(QPointF(0, 0), font(latinFamily, 44, true), QStringLiteral("Varnelo"));
    brandName(p, QPointF(136 - probe.boundingRect().width() / 2, 196), 44);
    text(p, QRectF(0, 206, 272, 26), Qt::AlignCenter, QStringLiteral("纸黄金行情报价"), font(cjkFamily, 16),
         QColor(0xee, 0xe2, 0xba));
    // A 2 px gold divider at x 272 and 273, the brand field's right edge. It is brightest halfway
    // down and clear at the top and bottom.
    QLinearGradient edge(0, 0, 0, 373);
    edge.setColorAt(0, QColor(0xf4, 0xc8, 0x4c, 0));
    edge.setColorAt(0.5, QColor(0xf4, 0xc8, 0x4c, 220));
    edge.setColorAt(1, QColor(0xf4, 0xc8, 0x4c, 0));
    p.fillRect(QRect(272, 0, 2, 373), edge);
    return img;
}

QImage appIcon(int size) {
    QImage img = canvas(size, size);
    QPainter p(&img);
    prepare(p);
    const qreal s = size;
    // The tile is inset half a pixel so its 1 px outline falls on whole pixels. The corner radius
    // is 20% of the size: 3.2 at 16, 12.8 at 64.
    const QRectF tile(0.5, 0.5, s - 1, s - 1);
    const qreal radius = s * 0.2;
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, QColor(0x22, 0x3e, 0x70));
    g.setColorAt(1, QColor(0x08, 0x12, 0x28));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x04, 0x0a, 0x18), 1));
    p.drawRoundedRect(tile, radius, radius);
    // Only at 32 and above: an inner highlight one pixel in, and a red rising line with an arrow
    // head at its upper right. The line width is size / 18, about 1.8 px at 32 and 3.6 at 64.
    if (size >= 32) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 50), 1));
        p.drawRoundedRect(tile.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
        // A rising price line above the bar.
        const QPolygonF rise{
            {s * 0.16, s * 0.44}, {s * 0.36, s * 0.30}, {s * 0.52, s * 0.36}, {s * 0.80, s * 0.16}};
        p.setPen(QPen(QColor(0xff, 0x6a, 0x4a), s / 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(rise);
        QPainterPath head;
        head.moveTo(s * 0.88, s * 0.10);
        head.lineTo(s * 0.84, s * 0.25);
        head.lineTo(s * 0.73, s * 0.14);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0x6a, 0x4a));
        p.drawPath(head);
    }
    // The bar is drawn after the line, so at 32 and above it covers the line's lower-left end,
    // which reaches 0.44 of the height while the bar starts at 0.42.
    if (size >= 32)
        glyph::goldBar(p, QRectF(s * 0.08, s * 0.42, s * 0.84, s * 0.5));
    else // small sizes: the bar alone, as large as the tile allows
        glyph::goldBar(p, QRectF(s * 0.03, s * 0.2, s * 0.94, s * 0.6));
    return img;
}

QImage handCursor() {
    // 32 x 32 canvas; all of the hand's drawing is done by glyph::pointingHand.
    QImage img = canvas(32, 32);
    QPainter p(&img);
    glyph::pointingHand(p);
    return img;
}

QImage titleStrip(StripState state) {
    // The base gradient covers the whole strip, so the navy canvas colour does not show. Rows 0
    // and 29 and the single-pixel columns at both ends form the frame.
    QImage img = canvas(193, 30, navy);
    QPainter p(&img);
    prepare(p);
    QLinearGradient base(0, 0, 0, 30);
    base.setColorAt(0, QColor(0x5c, 0xa8, 0xf0));
    base.setColorAt(0.5, QColor(0x30, 0x7e, 0xd8));
    base.setColorAt(1, QColor(0x18, 0x58, 0xb6));
    p.fillRect(img.rect(), base);
    p.fillRect(QRect(0, 1, 193, 13), vertical(1, 14, QColor(255, 255, 255, 60), QColor(255, 255, 255, 0)));
    p.fillRect(QRect(0, 0, 193, 1), QColor(0x9c, 0xd0, 0xff));
    p.fillRect(QRect(0, 29, 193, 1), QColor(0x10, 0x42, 0x8c));
    p.fillRect(QRect(0, 0, 1, 30), QColor(255, 255, 255, 70));  // left end piece
    p.fillRect(QRect(192, 0, 1, 30), QColor(0x10, 0x42, 0x8c)); // right end piece

    // The close button ends at x 191, leaving column 192 for the right end piece. The minimise
    // button sits directly left of it, from 127 to 149.
    const QRect minButton(127, 0, 23, 18);
    const QRect closeButton(150, 0, 42, 18);
    const QColor rest(255, 255, 255, 40), restEdge(255, 255, 255, 110);
    // Two independent switches, so every state draws both buttons. Each switch's default draws its
    // button at rest, which leaves it unhighlighted for Normal and for the other button's states.
    switch (state) {
    case StripState::MinHover:
        hangingButton(p, minButton, QColor(0x8c, 0xc8, 0xff), QColor(0x3a, 0x8a, 0xea),
                      QColor(0x1a, 0x58, 0xb0));
        break;
    case StripState::MinPressed:
        hangingButton(p, minButton, QColor(0x24, 0x62, 0xc0), QColor(0x12, 0x44, 0x94),
                      QColor(0x0c, 0x30, 0x70));
        break;
    default:
        hangingButton(p, minButton, rest, QColor(255, 255, 255, 16), restEdge);
        break;
    }
    switch (state) {
    case StripState::CloseHover:
        hangingButton(p, closeButton, QColor(0xff, 0xb4, 0x5c), QColor(0xf0, 0x6c, 0x10),
                      QColor(0xb8, 0x4c, 0x04));
        break;
    case StripState::ClosePressed:
        hangingButton(p, closeButton, QColor(0xe0, 0x70, 0x18), QColor(0xb4, 0x4c, 0x06),
                      QColor(0x80, 0x34, 0x00));
        break;
    default:
        hangingButton(p, closeButton, rest, QColor(255, 255, 255, 16), restEdge);
        break;
    }
    // A pressed button's glyph moves one pixel right and down. The minimise dash is a 9 x 2 bar
    // with its shadow one row lower.
    const bool pressedMin = state == StripState::MinPressed;
    const bool pressedClose = state == StripState::ClosePressed;
    const QColor glyphShadow(0, 0x20, 0x50, 110);
    const int dm = pressedMin ? 1 : 0;
    p.fillRect(QRect(134 + dm, 12 + dm, 9, 2), glyphShadow);
    p.fillRect(QRect(134 + dm, 11 + dm, 9, 2), Qt::white);
    const qreal dc = pressedClose ? 1 : 0;
    // Close cross centred at (171, 8.5) with 7 px diagonals. The loop draws the shadow pass, 1 px
    // lower, first so the white pass lands on top.
    const QPointF c(171 + dc, 8.5 + dc);
    for (const auto& [colour, dy] : {std::pair{glyphShadow, 1.0}, std::pair{QColor(Qt::white), 0.0}}) {
        p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-3.5, -3.5 + dy), c + QPointF(3.5, 3.5 + dy));
        p.drawLine(c + QPointF(3.5, -3.5 + dy), c + QPointF(-3.5, 3.5 + dy));
    }
    return img;
}

QImage titleButton(StripState state) {
    const bool isMin = state == StripState::MinHover || state == StripState::MinPressed;
    // The minimise crop starts at x 124, three columns left of the button, giving 26 x 18. Every
    // other state, Normal included, returns the 42 x 18 close button.
    return titleStrip(state).copy(isMin ? QRect(124, 0, 26, 18) : QRect(150, 0, 42, 18));
}

} // namespace pictures

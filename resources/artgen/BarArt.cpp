// The main bar's six skins, the frames and bank logos blended onto them, the information button's
// hover picture and the three trend backgrounds of the thin bars.
#include "ArtKit.h"
#include "Glyphs.h"
#include "Pictures.h"

#include <QLinearGradient>

namespace pictures {

using namespace art;

const QList<Skin>& skins() {
    static const QList<Skin> list{
        {QStringLiteral("grown"), 101, 101, QColor(0xf4, 0x9a, 0xc2), QColor(0xb4, 0x24, 0x64),
         QColor(0xff, 0xd6, 0xe8)},
        {QStringLiteral("yellow"), 102, 103, QColor(0xfc, 0xb8, 0x48), QColor(0xc2, 0x56, 0x00),
         QColor(0xff, 0xe4, 0xa8)},
        {QStringLiteral("gold"), 103, 104, QColor(0xc9, 0xa4, 0x5e), QColor(0x62, 0x43, 0x16),
         QColor(0xf2, 0xdc, 0xa4)},
        {QStringLiteral("blue"), 104, 105, QColor(0x5c, 0xa6, 0xf0), QColor(0x15, 0x52, 0xb4),
         QColor(0xc4, 0xe2, 0xff)},
        {QStringLiteral("green"), 105, 106, QColor(0x6c, 0xc4, 0x66), QColor(0x16, 0x68, 0x2a),
         QColor(0xcc, 0xf2, 0xc4)},
        {QStringLiteral("black"), 106, 102, QColor(0x66, 0x66, 0x66), QColor(0x06, 0x06, 0x06),
         QColor(0xb4, 0xb4, 0xb4)},
    };
    return list;
}

const QList<Bank>& banks() {
    static const QList<Bank> list{
        {QStringLiteral("icbc"), 107, 108, QStringLiteral("工"), QStringLiteral("ICBC"),
         QColor(0xec, 0x3c, 0x3c), QColor(0xa8, 0x10, 0x16)},
        {QStringLiteral("boc"), 109, 110, QStringLiteral("中"), QStringLiteral("BOC"),
         QColor(0xd4, 0x2a, 0x46), QColor(0x8a, 0x0c, 0x22)},
        {QStringLiteral("ccb"), 111, 112, QStringLiteral("建"), QStringLiteral("CCB"),
         QColor(0x34, 0x82, 0xe6), QColor(0x0c, 0x3a, 0x98)},
    };
    return list;
}

namespace {

// A small glass tile behind a bar button, on whole pixels.
void buttonTile(QPainter& p, const QRect& r) {
    QLinearGradient g(0, r.top(), 0, r.bottom() + 1);
    g.setColorAt(0, QColor(255, 255, 255, 70));
    g.setColorAt(1, QColor(255, 255, 255, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(r), 3, 3);
    strokeRound(p, r, 3, QColor(255, 255, 255, 120));
}

QColor rowColour(QColor a, QColor b, int i, int n) {
    const auto lerp = [&](int x, int y) { return x + qRound((y - x) * double(i) / double(n - 1)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()));
}

} // namespace

QImage skinBackground(const Skin& s) {
    QImage img = canvas(275, 45, s.bottom);
    QPainter p(&img);
    prepare(p);

    // The light tone holds only the top rows; the price texts sit on the deeper half of the gradient.
    QLinearGradient base(0, 0, 0, 45);
    base.setColorAt(0, s.top);
    base.setColorAt(0.3, mix(s.top, s.bottom, 0.5));
    base.setColorAt(1, s.bottom);
    if (s.name == QLatin1String("gold")) { // metallic: a bright band high up
        base.setColorAt(0.1, lighter(s.top, 0.2));
    }
    p.fillRect(img.rect(), base);

    QLinearGradient gloss(0, 1, 0, 14);
    gloss.setColorAt(0, QColor(255, 255, 255, 80));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(1, 1, 273, 13), gloss);

    QLinearGradient shade(0, 33, 0, 44);
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 34));
    p.fillRect(QRect(1, 33, 273, 11), shade);

    // The frame: a light rim on the edge and a faint dark line inside it for a crisp cut.
    strokeRound(p, img.rect(), 0, s.rim);
    strokeRound(p, img.rect().adjusted(1, 1, -1, -1), 0, QColor(0, 0, 0, 26));

    buttonTile(p, barInfoButton);
    glyph::dailyInfo(p, barInfoButton, Qt::white);
    buttonTile(p, barPanelButton);
    glyph::panelOpen(p, barPanelButton, Qt::white);
    return img;
}

QImage logoFrame(const Skin& s) {
    QImage img = canvas(21, 41);
    QPainter p(&img);
    prepare(p);
    const QRect plate(0, 0, 13, 41);
    // A soft shadow on the right keeps the plate off the skin without reaching the price caption.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(plate).translated(1, 0.5), 4.5, 4.5);
    QLinearGradient fill(0, 0, 0, 41);
    fill.setColorAt(0, withAlpha(lighter(s.top, 0.25), 215));
    fill.setColorAt(1, withAlpha(darker(s.bottom, 0.25), 215));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(plate), 4.5, 4.5);
    strokeRound(p, plate, 4.5, withAlpha(s.rim, 235));
    strokeRound(p, plate.adjusted(1, 1, -1, -1), 3.5, QColor(0, 0, 0, 70));
    return img;
}

QImage bankLogo(const Bank& b, bool lit) {
    QImage img = canvas(21, 41);
    QPainter p(&img);
    prepare(p);
    const QColor light = lit ? lighter(b.light, 0.28) : b.light;
    const QColor dark = lit ? lighter(b.dark, 0.22) : b.dark;
    const QRectF pill(1, 2, 11, 37);
    if (lit) { // a warm glow around the badge
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 236, 150, 150));
        p.drawRoundedRect(pill.adjusted(-1, -1, 1, 1), 4.5, 4.5);
    }
    QLinearGradient g(0, pill.top(), 0, pill.bottom());
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(QPen(darker(b.dark, 0.35), 1));
    p.setBrush(g);
    p.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);

    QLinearGradient gloss(0, pill.top(), 0, pill.top() + 8);
    gloss.setColorAt(0, QColor(255, 255, 255, lit ? 110 : 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(pill.adjusted(1, 1, -1, -29), 2.5, 2.5);

    // The character on top, the Latin name running down the rest of the badge.
    textShadowed(p, QRectF(0.5, 3, 12, 13), Qt::AlignCenter, b.mark, font(cjkFamily, 11, true), Qt::white,
                 withAlpha(darker(b.dark, 0.5), 170), {0.4, 0.8});
    p.save();
    p.translate(6.5, 18);
    p.rotate(90);
    QFont f = font(latinFamily, 8, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    text(p, QRectF(0, -5, 20, 10), Qt::AlignCenter, b.latin, f, Qt::white);
    p.restore();
    return img;
}

QImage infoHover() {
    QImage img = canvas(16, 15, Qt::white);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 15);
    g.setColorAt(0, QColor(0xff, 0xfd, 0xf2));
    g.setColorAt(1, QColor(0xff, 0xd4, 0x7a));
    p.fillRect(img.rect(), g);
    const QColor edge(0xd0, 0x8a, 0x1c);
    p.setPen(edge);
    p.drawRect(0, 0, 15, 14);
    // Soften the four corners so the square reads as a rounded key.
    const QColor corner = mix(edge, QColor(0xff, 0xe8, 0xb0), 0.5);
    for (const QPoint c : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 14), QPoint(15, 14)})
        img.setPixelColor(c, corner);
    glyph::dailyInfo(p, QRect(0, 0, 16, 15), QColor(0x8a, 0x4e, 0x00));
    return img;
}

QImage trendBar(int number) {
    // Row colours: top row, highlight, the body run(s), highlight, bottom row.
    struct Run {
        QColor from, to;
        int rows;
    };
    QColor top, highlight, bottom;
    QList<Run> runs;
    switch (number) {
    case 109:
        top = QColor(248, 148, 71), highlight = QColor(253, 174, 70), bottom = QColor(251, 50, 39);
        runs = {{QColor(248, 141, 69), QColor(251, 57, 41), 15}};
        break;
    case 108:
        top = QColor(180, 222, 38), highlight = QColor(231, 255, 119), bottom = QColor(108, 140, 23);
        runs = {{QColor(174, 214, 36), QColor(113, 146, 24), 15}};
        break;
    default:
        top = QColor(112, 182, 242), highlight = QColor(176, 219, 255), bottom = QColor(27, 101, 220);
        runs = {{QColor(108, 180, 241), QColor(85, 163, 238), 8},
                {QColor(52, 142, 239), QColor(33, 110, 225), 7}};
        break;
    }
    QList<QColor> rows{top, highlight};
    for (const Run& r : runs)
        for (int i = 0; i < r.rows; ++i)
            rows << rowColour(r.from, r.to, i, r.rows);
    rows << highlight << bottom;
    Q_ASSERT(rows.size() == 19);

    QImage img = canvas(275, 19, Qt::black);
    QPainter p(&img);
    for (int y = 0; y < rows.size(); ++y)
        p.fillRect(QRect(0, y, 275, 1), rows[y]);
    return img;
}

} // namespace pictures

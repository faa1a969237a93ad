// Writes every picture the program carries into the resources folder:
//   custom/<n>.png   frames and bank logos (21 x 41, RGBA)
//   bitmap/<n>.bmp   skins, button and tab pictures, trend backgrounds (24-bit)
//   app/, design/    the program icon, the pointing hand and the windows' own pictures
//
// Usage: artgen <resources folder> [--preview <folder>]
// With --preview it also writes enlarged contact sheets of the results for a visual check.
#include "ArtKit.h"
#include "Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>

#include <cstdio>

using namespace pictures;

namespace {

// Resolves each output path under root, creates its folders, echoes the relative path and counts
// one file per call; main prints the total. The count follows calls to path(), not the outcome of
// the save.
struct Writer {
    QDir root;
    int count = 0;

    QString path(const QString& relative) {
        const QString full = root.filePath(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        std::printf("%s\n", qPrintable(relative));
        ++count;
        return full;
    }
    // Each format helper calls path() first, so the folder exists before art::savePng,
    // savePngOpaque or saveBmp writes.
    void png(const QString& rel, const QImage& img) { art::savePng(img, path(rel)); }
    void pngOpaque(const QString& rel, const QImage& img) { art::savePngOpaque(img, path(rel)); }
    void bmp(const QString& rel, const QImage& img) { art::saveBmp(img, path(rel)); }
};

// Skin frames and both bank logo states share the custom folder, and all bitmap numbers share the
// bitmap folder. The numbers in skins() and banks() must therefore not clash with each other or
// with the fixed ones below; a repeated number leaves only the last picture written.
void writeAll(Writer& w) {
    for (const Skin& s : skins()) {
        w.bmp(QStringLiteral("bitmap/%1.bmp").arg(s.bitmap), skinBackground(s));
        w.png(QStringLiteral("custom/%1.png").arg(s.frame), logoFrame(s));
    }
    for (const Bank& b : banks()) {
        w.png(QStringLiteral("custom/%1.png").arg(b.logo), bankLogo(b, false));
        w.png(QStringLiteral("custom/%1.png").arg(b.highlighted), bankLogo(b, true));
    }
    // Fixed numbers: 107 is the info hover, 108 to 110 the trend bars, 111 to 115 the option tabs
    // (110 + k) and 121 to 129 the panel hover keys (120 + n).
    w.bmp(QStringLiteral("bitmap/107.bmp"), infoHover());
    for (int n : {108, 109, 110})
        w.bmp(QStringLiteral("bitmap/%1.bmp").arg(n), trendBar(n));
    for (int k = 1; k <= 5; ++k)
        w.bmp(QStringLiteral("bitmap/%1.bmp").arg(110 + k), optionTab(k));
    for (int n = 1; n <= 9; ++n)
        w.bmp(QStringLiteral("bitmap/%1.bmp").arg(120 + n), panelHover(n));

    // Only the 64 px icon gets the plain name; 16 and 32 carry their size, as varnelo-16.png and
    // varnelo-32.png.
    for (int size : {16, 32, 64})
        w.png(size == 64 ? QStringLiteral("app/varnelo.png") : QStringLiteral("app/varnelo-%1.png").arg(size),
              appIcon(size));
    w.png(QStringLiteral("app/hand.png"), handCursor());
    // Window pictures go out as opaque PNGs. The plain title strip is written whole, and each
    // button state only as its titleButton crop.
    w.pngOpaque(QStringLiteral("design/splash.png"), splash());
    w.pngOpaque(QStringLiteral("design/about.png"), aboutBackground());
    w.pngOpaque(QStringLiteral("design/panel.png"), panelFace());
    w.pngOpaque(QStringLiteral("design/options.png"), optionsBackground());
    w.pngOpaque(QStringLiteral("design/minisite.png"), miniSiteBackground());
    w.pngOpaque(QStringLiteral("design/titlebar.png"), titleStrip());
    w.pngOpaque(QStringLiteral("design/titlebar-min-hover.png"), titleButton(StripState::MinHover));
    w.pngOpaque(QStringLiteral("design/titlebar-min-down.png"), titleButton(StripState::MinPressed));
    w.pngOpaque(QStringLiteral("design/titlebar-close-hover.png"), titleButton(StripState::CloseHover));
    w.pngOpaque(QStringLiteral("design/titlebar-close-down.png"), titleButton(StripState::ClosePressed));
}

// ---- contact sheets -------------------------------------------------------------------------------

QImage blend(QImage under, const QImage& over, QPoint at) {
    // Converting to premultiplied ARGB lets the painter draw onto any input format, including a
    // background meant for a 24-bit BMP. under is taken by value, so the caller's image is
    // untouched.
    under = under.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&under);
    p.drawImage(at, over);
    return under;
}

QImage checker(QSize size) {
    QImage img = art::canvas(size.width(), size.height(), Qt::white);
    QPainter p(&img);
    // 4 px cells. x and y step in fours, so (x + y) / 4 is the sum of the cell indices and odd
    // sums are grey: (4, 0) is grey, (4, 4) white.
    for (int y = 0; y < size.height(); y += 4)
        for (int x = 0; x < size.width(); x += 4)
            if (((x + y) / 4) % 2) p.fillRect(x, y, 4, 4, QColor(0xcc, 0xcc, 0xcc));
    return img;
}

// The bar as the program shows it: skin, frame and logo at (2, 2), white captions and prices.
QImage barMock(const Skin& s, const Bank& b, bool hoverInfo) {
    // Same layering as the program: skin, then frame, then logo, all at barLogoAt. The info hover
    // goes at its button's top-left when asked.
    QImage img = blend(skinBackground(s), logoFrame(s), barLogoAt);
    img = blend(img, bankLogo(b, false), barLogoAt);
    if (hoverInfo) img = blend(img, infoHover(), barInfoButton.topLeft());
    QPainter p(&img);
    art::prepare(p);
    const QFont cap = art::font(art::cjkFamily, 15);
    const QFont num = art::font(art::latinFamily, 15);
    // Sample captions and prices in white, plus a red arrow at x 240, for judging contrast on each
    // skin.
    art::text(p, QRectF(13, 15, 53, 15), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("买入价:"), cap,
              Qt::white);
    art::text(p, QRectF(66, 14, 53, 15), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("276.45"), num,
              Qt::white);
    art::text(p, QRectF(128, 15, 53, 15), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("卖出价:"), cap,
              Qt::white);
    art::text(p, QRectF(181, 14, 53, 15), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("277.25"), num,
              Qt::white);
    art::text(p, QRectF(240, 11, 10, 21), Qt::AlignCenter, QStringLiteral("↑"),
              art::font(art::latinFamily, 16, true), QColor(0xff, 0x20, 0x20));
    return img;
}

QImage thinBarMock(int n) {
    // Converted to premultiplied ARGB before painting, as in blend, then a sample name and figures
    // are laid over the 19 px row.
    QImage img = trendBar(n).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    art::prepare(p);
    const QFont f = art::font(art::cjkFamily, 12);
    art::text(p, QRectF(4, 0, 60, 19), Qt::AlignVCenter, QStringLiteral("美元指数"), f, Qt::white);
    art::text(p, QRectF(70, 0, 60, 19), Qt::AlignVCenter, QStringLiteral("76.52"), f, Qt::white);
    art::text(p, QRectF(130, 0, 140, 19), Qt::AlignVCenter, QStringLiteral("-0.21(-0.27%)"), f, Qt::white);
    return img;
}

QImage scaled(const QImage& img, int factor) {
    // Nearest-neighbour scaling keeps each source pixel a sharp square at the enlarged size.
    return img.scaled(img.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

class Sheet {
public:
    // m_img is declared before m_p, so it exists when the painter opens on it. The canvas height
    // only bounds the sheet: done() crops it, and anything placed below the canvas is lost.
    Sheet(int width, int height) : m_img(art::canvas(width, height, QColor(0x3a, 0x3f, 0x46))), m_p(&m_img) {}
    // Places images left to right with 8 px gaps and margins, wrapping when the next one would
    // cross the right edge. m_row keeps the tallest image of the row so the next row clears it.
    void put(const QImage& img, int factor = 1) {
        const QImage s = scaled(img, factor);
        if (m_x + s.width() > m_img.width()) {
            m_x = 8;
            m_y += m_row + 8;
            m_row = 0;
        }
        m_p.drawImage(m_x, m_y, s);
        m_x += s.width() + 8;
        m_row = qMax(m_row, s.height());
    }
    void newline() {
        m_x = 8;
        m_y += m_row + 8;
        m_row = 0;
    }
    QImage done() {
        // Ends painting before copying, then keeps rows down to the last row's bottom plus an 8 px
        // margin, never more than the canvas height.
        m_p.end();
        return m_img.copy(0, 0, m_img.width(), qMin(m_img.height(), m_y + m_row + 8));
    }

private:
    QImage m_img;
    QPainter m_p;
    int m_x = 8, m_y = 8, m_row = 0;
};

void writePreview(const QString& dir) {
    QDir().mkpath(dir);
    {
        // 3 x 275 plus two 8 px margins fits exactly one tripled bar per row. banks()[i % 3]
        // cycles the first three banks, so banks() needs at least three, and the fourth skin (i ==
        // 3) shows the info hover.
        Sheet sheet(3 * 275 + 16, 8000);
        int i = 0;
        for (const Skin& s : skins()) {
            sheet.put(barMock(s, banks()[i % 3], i == 3), 3);
            sheet.newline();
            ++i;
        }
        for (int n : {109, 108, 110}) {
            sheet.put(thinBarMock(n), 3);
            sheet.newline();
        }
        sheet.done().save(dir + QStringLiteral("/bars.png"));
        // 275 * 2 + 24 fits two actual-size bars and their three gaps per row.
        Sheet actual(275 * 2 + 24, 4000);
        i = 0;
        for (const Skin& s : skins())
            actual.put(barMock(s, banks()[i++ % 3], false), 1);
        for (int n : {109, 108, 110})
            actual.put(thinBarMock(n), 1);
        actual.done().save(dir + QStringLiteral("/bars-1x.png"));
    }
    {
        Sheet sheet(1000, 4000);
        for (const Skin& s : skins()) {
            for (const Bank& b : banks()) {
                // The left 26 x 45 of each skin, with frame and logo blended in, enlarged 6 times
                // to 156 x 270.
                QImage tile = skinBackground(s).copy(0, 0, 26, 45);
                tile = blend(tile, logoFrame(s), barLogoAt);
                sheet.put(blend(tile, bankLogo(b, false), barLogoAt), 6);
            }
        }
        sheet.newline();
        for (const Bank& b : banks()) {
            // Alpha pictures go over a checkerboard so their transparent pixels show.
            sheet.put(blend(checker({21, 41}), bankLogo(b, false), {0, 0}), 6);
            sheet.put(blend(checker({21, 41}), bankLogo(b, true), {0, 0}), 6);
        }
        for (const Skin& s : skins())
            sheet.put(blend(checker({21, 41}), logoFrame(s), {0, 0}), 6);
        sheet.newline();
        sheet.put(infoHover(), 6);
        for (const Skin& s : skins())
            sheet.put(skinBackground(s).copy(240, 0, 35, 45), 6);
        sheet.done().save(dir + QStringLiteral("/logos.png"));
    }
    {
        Sheet sheet(1100, 4000);
        sheet.put(panelFace(), 2);
        sheet.put(panelFace(5), 2);
        sheet.newline();
        for (int n = 1; n <= 9; ++n)
            sheet.put(panelHover(n), 1);
        sheet.newline();
        for (int k = 1; k <= 5; ++k)
            sheet.put(optionTab(k), 2);
        sheet.newline();
        QImage options = optionsBackground();
        {
            QPainter p(&options);
            // Tab 3 is pasted at item 3's place in the column. The painter's scope closes before
            // the image is used.
            p.drawImage(6, 93, optionTab(3));
        }
        sheet.put(options, 2);
        sheet.done().save(dir + QStringLiteral("/panel.png"));
    }
    {
        Sheet sheet(1300, 4000);
        sheet.put(splash(), 2);
        sheet.newline();
        sheet.put(aboutBackground(), 1);
        QImage mini = miniSiteBackground();
        {
            QPainter p(&mini);
            // Builds a 600 px title bar from the strip: its 20 px slice from x 20 repeated, then
            // the left 30 px cap, then the right 67 px, buttons included, at x 533.
            for (int x = 0; x < 600; x += 20)
                p.drawImage(x, 0, titleStrip().copy(20, 0, 20, 30));
            p.drawImage(0, 0, titleStrip().copy(0, 0, 30, 30));
            p.drawImage(600 - 67, 0, titleStrip().copy(193 - 67, 0, 67, 30));
            art::text(p, QRectF(8, 7, 300, 16), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("今日资讯     Varnelo"), art::font(art::cjkFamily, 12), Qt::white);
            p.fillRect(QRect(4, 35, 592, 365), Qt::white);
        }
        sheet.put(mini, 1);
        for (int size : {16, 32, 64})
            sheet.put(appIcon(size), 1);
        // 64 / size * 2 enlarges every icon to 128 px: 8 times at 16, 4 at 32, 2 at 64.
        for (int size : {16, 32, 64})
            sheet.put(appIcon(size), 64 / size * 2);
        sheet.put(blend(checker({32, 32}), handCursor(), {0, 0}), 4);
        sheet.newline();
        QImage strip = titleStrip();
        sheet.put(strip, 3);
        for (StripState st :
             {StripState::MinHover, StripState::MinPressed, StripState::CloseHover, StripState::ClosePressed})
            sheet.put(titleStrip(st).copy(120, 0, 73, 30), 3);
        sheet.done().save(dir + QStringLiteral("/windows.png"));
    }
    std::printf("preview sheets in %s\n", qPrintable(dir));
}

} // namespace

int main(int argc, char** argv) {
    // Draws off screen by default, so no display is needed. A platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The resources folder must come first and must not look like an option; otherwise usage is
    // printed and the exit code is 2.
    if (args.size() < 2 || args[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: artgen <resources folder> [--preview <folder>]\n");
        return 2;
    }
    // Called before any picture is drawn.
    art::requireFonts();
    Writer w{QDir(args[1])};
    writeAll(w);
    std::printf("%d files written\n", w.count);
    const int at = args.indexOf(QStringLiteral("--preview"));
    // --preview needs a folder after it; without one the sheets are skipped with no message. The
    // sheets are made only after every resource is written.
    if (at > 0 && at + 1 < args.size()) writePreview(args[at + 1]);
    return 0;
}

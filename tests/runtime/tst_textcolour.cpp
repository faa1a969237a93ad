// Text colours of labels: a colour switched often looks exactly as one set the plain way, and
// switching between colours a label has shown before gives it no new palette.
#include "runtime/Windows.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QTest>

namespace {

// A label like the bar's: plain text, its own font, on a fixed background.
QLabel* makeLabel(QWidget* parent, int x) {
    auto* l = new QLabel(QStringLiteral("\u2191 228.10"), parent);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSize(14);
    f.setBold(true);
    l->setFont(f);
    l->setGeometry(x, 0, 120, 30);
    return l;
}

// Room for two such labels side by side, on black.
void blackBackground(QWidget& window) {
    window.setFixedSize(260, 30);
    QPalette bg = window.palette();
    bg.setColor(QPalette::Window, Qt::black);
    window.setPalette(bg);
    window.setAutoFillBackground(true);
}

// A switch as the feed makes it: an RGB colour by its value (the switches worked out are remembered),
// any other colour the general way.
void switchTo(QWidget* w, const QColor& c) {
    if (c.isValid() && c == c.toRgb())
        switchTextRgb(w, c.rgb());
    else
        switchTextColour(w, c);
}

struct PaletteChanges : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::PaletteChange) ++count;
        return false;
    }
};

} // namespace

class TstTextColour : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void switchedLooksAsSet() {
        QWidget window;
        blackBackground(window);
        QLabel* switched = makeLabel(&window, 0);
        QLabel* plain = makeLabel(&window, 130);
        setTextColour(switched, Qt::white);
        PaletteChanges changes;
        switched->installEventFilter(&changes);

        // More colours than there are spare roles, some back again; then the plain way once more.
        const QColor sequence[] = {Qt::red,          QColor(0x80FF80), Qt::red,          QColor(0xFFFF00),
                                   QColor(0xFEDAE2), QColor(0x80FF80), QColor(0xFF80FF), Qt::blue,
                                   Qt::cyan,         Qt::magenta,      QColor(0x123456), Qt::red,
                                   Qt::white,        QColor(0xFF80FF)};
        for (const QColor& c : sequence) {
            switchTextColour(switched, c);
            setTextColour(plain, c);
            QCOMPARE(switched->palette().color(switched->foregroundRole()), c);
            const QImage shown = window.grab().toImage();
            QCOMPARE(shown.copy(0, 0, 120, 30), shown.copy(130, 0, 120, 30));
        }
        setTextColour(switched, Qt::green);
        QCOMPARE(switched->foregroundRole(), QPalette::WindowText);
        QCOMPARE(switched->palette().color(QPalette::WindowText), QColor(Qt::green));
        setTextColour(plain, Qt::green);
        const QImage shown = window.grab().toImage();
        QCOMPARE(shown.copy(0, 0, 120, 30), shown.copy(130, 0, 120, 30));
        QVERIFY(changes.count > 0);
    }

    void knownColoursKeepThePalette() {
        QWidget window;
        QLabel* l = makeLabel(&window, 0);
        setTextColour(l, Qt::white);
        const QColor up(0xFF0000), down(0x80FF80), level(0xFF80FF);
        for (const QColor& c : {up, down, level})
            switchTo(l, c);
        const qint64 key = l->palette().cacheKey();
        for (int i = 0; i < 20; ++i) {
            const QColor& c = i % 3 == 0 ? up : i % 3 == 1 ? down : level;
            switchTo(l, c);
            QCOMPARE(l->palette().color(l->foregroundRole()), c);
        }
        QCOMPARE(l->palette().cacheKey(), key);
    }

    // A long run of switches between a few colours, with the palette changed behind the switches' back
    // now and then: a switch the label has seen before must still show the colour asked for, on
    // screen as the plain way does, and asking again for the colour shown sends nothing.
    void switchesAfterPaletteChanges() {
        QWidget window;
        blackBackground(window);
        QLabel* switched = makeLabel(&window, 0);
        QLabel* plain = makeLabel(&window, 130);
        setTextColour(switched, Qt::white);
        setTextColour(plain, Qt::white);
        PaletteChanges changes;
        switched->installEventFilter(&changes);

        // The same green as RGB and as HSV: equal on screen, different colours to the palette.
        const QColor colours[] = {Qt::red, QColor(0x80FF80), QColor(0xFFFF00), QColor(0x80FF80).toHsv(),
                                  QColor(0xFF80FF)};
        const QPalette::ColorRole edited[] = {QPalette::Link, QPalette::LinkVisited, QPalette::BrightText,
                                              QPalette::WindowText};
        quint32 seed = 7;
        auto next = [&seed](quint32 n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % n;
        };
        for (int step = 0; step < 300; ++step) {
            const quint32 what = next(10);
            if (what == 0) {
                // Another colour put into a role the label may be showing or hold a colour in.
                QPalette p = switched->palette();
                p.setColor(edited[next(std::size(edited))], colours[next(std::size(colours))]);
                switched->setPalette(p);
            } else if (what == 1) {
                setTextColour(switched, colours[next(std::size(colours))]);
            } else {
                const QColor& c = colours[next(std::size(colours))];
                switchTo(switched, c);
                QCOMPARE(switched->palette().color(switched->foregroundRole()), c);
                const int sent = changes.count;
                const QPalette::ColorRole role = switched->foregroundRole();
                switchTo(switched, c);
                QCOMPARE(changes.count, sent);
                QCOMPARE(switched->foregroundRole(), role);
            }
            setTextColour(plain, switched->palette().color(switched->foregroundRole()));
            const QImage shown = window.grab().toImage();
            QCOMPARE(shown.copy(0, 0, 120, 30), shown.copy(130, 0, 120, 30));
        }
    }

    // Two labels with the same palette: what one label's switches worked out holds for the other.
    void labelsSharingAPalette() {
        QWidget window;
        QLabel* first = makeLabel(&window, 0);
        QLabel* second = makeLabel(&window, 130);
        setTextColour(first, Qt::white);
        for (const QColor& c : {QColor(Qt::red), QColor(0x80FF80), QColor(Qt::red)})
            switchTo(first, c);
        second->setPalette(first->palette());
        second->setForegroundRole(first->foregroundRole());
        for (const QColor& c : {QColor(0x80FF80), QColor(Qt::red), QColor(Qt::blue), QColor(0x80FF80)}) {
            switchTo(second, c);
            QCOMPARE(second->palette().color(second->foregroundRole()), c);
            switchTo(first, c);
            QCOMPARE(first->palette().color(first->foregroundRole()), c);
        }
    }
};

QTEST_MAIN(TstTextColour)
#include "tst_textcolour.moc"

// The bar's placement rules: the stored position's repair and edge docking.

#include "shell/Docking.h"

#include <QTest>

using namespace docking;

// Registers Move with the meta-type system so it can serve as a column type in dockTick_data.
Q_DECLARE_METATYPE(docking::Move)

class TstDocking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void repairStored_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        // Screen 1920 x 1080 px = 28800 x 16200 twips.
        QTest::newRow("docked top left") << "-4085"
                                         << "-635" << -4085 << -635;
        QTest::newRow("too far left") << "-4086"
                                      << "300" << 800 << 300;
        QTest::newRow("too low") << "300"
                                 << "15201" << 300 << 800;
        QTest::newRow("lowest kept") << "300"
                                     << "15200" << 300 << 15200;
        QTest::newRow("too high") << "300"
                                  << "-636" << 300 << 800;
        QTest::newRow("right edge kept") << "28800"
                                         << "0" << 28800 << 0;
        QTest::newRow("past right edge") << "28801"
                                         << "0" << 800 << 0;
        // 40000 is rejected only for being past this screen's width, since wideScreenPositions
        // keeps 50000 on a wider screen.
        QTest::newRow("wide screen beyond 16 bits") << "40000"
                                                    << "100" << 800 << 100;
        QTest::newRow("garbage") << "abc"
                                 << "1x" << 800 << 800;
        QTest::newRow("fraction rounds") << "300.4"
                                         << "200.6" << 300 << 201;
    }
    void repairStored() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(int, left);
        QFETCH(int, top);
        const auto p = docking::repairStored(x, y, 28800, 16200);
        // repairStored returns nothing only when a coordinate is empty; an invalid coordinate is
        // replaced with 800, not refused.
        QVERIFY(p);
        QCOMPARE(p->left, left);
        QCOMPARE(p->top, top);
    }

    void wideScreenPositions() {
        // 3840 px wide: 57600 twips, past a 16-bit number.
        const auto p = docking::repairStored(QStringLiteral("50000"), QStringLiteral("800"), 57600, 32400);
        QVERIFY(p);
        QCOMPARE(p->left, 50000);
    }

    void emptyLeavesThePlace() {
        QVERIFY(!docking::repairStored(QString(), QStringLiteral("800"), 28800, 16200));
        QVERIFY(!docking::repairStored(QStringLiteral("800"), QString(), 28800, 16200));
    }

    void dockTick_data() {
        QTest::addColumn<int>("leftPx");
        QTest::addColumn<int>("topPx");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<docking::Move>("expected");
        // Bar 275 x 45 px (4125 x 675 twips) on a 1920 px (28800 twips) screen.
        const QPoint away(1000, 900);
        QTest::newRow("top at 4 px slides up") << 400 << 4 << away << Move{std::nullopt, -635, false};
        QTest::newRow("top at 5 px stays") << 400 << 5 << away << Move{};
        QTest::newRow("left edge slides out") << 0 << 300 << away << Move{-4085, std::nullopt, false};
        QTest::newRow("left at 5 px stays") << 5 << 300 << away << Move{};
        // At the corner both the top and the left rule apply, and the top is expected to win.
        QTest::newRow("corner slides up first") << 0 << 0 << away << Move{std::nullopt, -635, false};
        // The bar's rect spans y from -42 to 3, so the cursor at (500, 1) lies on it and the bar
        // comes down to a top of -10 twips.
        QTest::newRow("slid up comes down") << 400 << -42 << QPoint(500, 1) << Move{std::nullopt, -10, true};
        QTest::newRow("slid left comes out")
            << -272 << 300 << QPoint(1, 320) << Move{-10, std::nullopt, true};
        QTest::newRow("inside, away from edges") << 400 << 300 << QPoint(500, 320) << Move{};
        // x 400 is the rect's own left edge, which counts as outside the bar.
        QTest::newRow("cursor on the edge is outside") << 400 << 300 << QPoint(400, 320) << Move{};
    }
    void dockTick() {
        QFETCH(int, leftPx);
        QFETCH(int, topPx);
        QFETCH(QPoint, cursor);
        QFETCH(docking::Move, expected);
        // Bar holds position and size in twips alongside the on-screen rect in pixels; the bar is
        // 4125 by 675 twips, 275 by 45 pixels.
        const Bar bar{leftPx * 15, topPx * 15, 4125, 675, QRect(leftPx, topPx, 275, 45)};
        QCOMPARE(docking::dockTick(bar, cursor, 28800), expected);
    }

    // Where the cursor is not asked for, no cursor position would move the bar.
    void cursorOnlyAskedWhenItMatters() {
        int skipped = 0;
        // Scans 315 lefts by 84 tops. Wherever needsCursor says the cursor is not needed, three
        // cursor points (inside, near the corner and far off) must all leave the bar in place.
        for (int left = -300; left <= 1900; left += 7) {
            for (int top = -50; top <= 200; top += 3) {
                const Bar bar{left * 15, top * 15, 4125, 675, QRect(left, top, 275, 45)};
                if (docking::needsCursor(bar, 28800)) continue;
                ++skipped;
                for (const QPoint c : {QPoint(left + 10, top + 10), QPoint(left + 1, top + 1), QPoint(5, 5)})
                    QCOMPARE(docking::dockTick(bar, c, 28800), Move{});
            }
        }
        // Requiring more than 1000 such positions keeps the check from passing with almost nothing
        // tested.
        QVERIFY(skipped > 1000);
    }

    void rightEdge() {
        const QPoint away(10, 900);
        // Left + Width = screen width - 4 twips: slides out to screen width - 40.
        const Bar edge{28800 - 4 - 4125, 3000, 4125, 675, QRect(1645, 200, 275, 45)};
        QCOMPARE(docking::dockTick(edge, away, 28800), (Move{28800 - 40, std::nullopt, false}));
        const Bar near{28800 - 5 - 4125, 3000, 4125, 675, QRect(1645, 200, 275, 45)};
        QCOMPARE(docking::dockTick(near, away, 28800), Move{});
        // Pulled back in while the cursor is on the visible strip.
        const Bar out{28800 - 40, 3000, 4125, 675, QRect(1917, 200, 275, 45)};
        QCOMPARE(docking::dockTick(out, QPoint(1918, 220), 28800),
                 (Move{28800 - 4125 + 10, std::nullopt, true}));
    }
};

// The docking functions need no widgets, so this test runs without a GUI application.
QTEST_GUILESS_MAIN(TstDocking)
#include "tst_docking.moc"

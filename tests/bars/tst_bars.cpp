// The bar windows offscreen: slots and following under the main bar, the
// settings dialog's call orders (show, hide, reset, apply), the topmost band,
// the supplementary bar's line and double click, the profit-and-loss bar's
// figures from the holding boxes, and the copy of an instrument's quote.

#include "../support/Files.h"
#include "../support/Quotes.h"
#include "bars/Bars.h"
#include "market/Zoushitu.h"
#include "runtime/Pubstr.h"
#include "shell/Floater.h"
#include "shell/StartUI.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestBars : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void slotsAndFollowing();
    void resetAndSlotFreedOutOfOrder();
    void topmostBand();
    void supplementLine();
    void profitFromHoldingBoxes();
    void copyQuote();

private:
    Floater* main() { return windows::get<Floater>(); }
    void resetBars();
    QPoint slotPlace(int slot);
    QTemporaryDir m_dir;
};

void TestBars::initTestCase() {
    QVERIFY(m_dir.isValid());
    Pubstr::setAppPath(m_dir.path());
    qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("hosts.ini")), "[Hosts]\r\nWebHost=web.test\r\n"));
    // Line 1: 10 at 250; line 2: 5 at 260.
    QVERIFY(
        writeFile(m_dir.filePath(QStringLiteral("OptionSet.ini")),
                  "[Position]\r\nmainx=3000\r\nmainy=1500\r\n[PersonSet]\r\ntrayicon=0\r\nminisite=1\r\n"
                  "[Cang]\r\nbanks=icbccny\r\nshuliang1=10\r\nshuliang2=5\r\njiage1=250\r\njiage2=260\r\n"));
    Pubstr::trayicon = QStringLiteral("0");
    Pubstr::alphano = QStringLiteral("255");
    Floater* f = main();
    f->Timer3->stop(); // no docking: the test moves the bar itself
    f->move(200, 100);
}

void TestBars::init() {
    resetBars();
    Pubstr::minialwaystop = QStringLiteral("0");
    main()->move(200, 100);
}

// The dialog's reset: every bar box cleared, the shown bars hidden, barCount 0.
void TestBars::resetBars() {
    for (int i = 0; i < bars::barTotal; ++i)
        if (BarWindow* b = bars::loadedBar(i); b && b->isVisible()) bars::boxChanged(i, false);
    bars::resetDone();
}

QPoint TestBars::slotPlace(int slot) {
    // Main bar at (200, 100): slot 0 is 20 twips (1.33 px) under it, slots 305 twips apart.
    const int32_t top = 1500 + main()->Height() + 20 + slot * 305;
    return QPoint(200, int(std::lround(top / 15.0)));
}

void TestBars::slotsAndFollowing() {
    QCOMPARE(Pubstr::barCount, 0);
    const int shown[] = {0, 14, bars::fudongyingkuiIndex};
    for (int i : shown)
        bars::boxChanged(i, true);
    QCOMPARE(Pubstr::barCount, 3);
    for (int slot = 0; slot < 3; ++slot) {
        BarWindow* b = bars::bar(shown[slot]);
        QVERIFY(b->isVisible());
        QCOMPARE(b->barSlot(), slot);
        QCOMPARE(b->pos(), slotPlace(slot));
        QCOMPARE(b->size(), QSize(275, 19));
        QVERIFY(b->followTimer()->isActive());
    }
    QCOMPARE(bars::bar(0)->pos(), QPoint(200, 146));
    QCOMPARE(bars::bar(14)->pos(), QPoint(200, 167));

    // The main bar moves (even hidden): every bar is back in its own slot.
    main()->hide();
    // The platform's answer to the hide carries the old place: let it land
    // first, or it puts the hidden bar back after the move.
    QCoreApplication::processEvents();
    main()->move(500, 300);
    for (int slot = 0; slot < 3; ++slot)
        QTRY_COMPARE(bars::bar(shown[slot])->pos(), slotPlace(slot) + QPoint(300, 200));
    main()->show();

    // Hidden: the slot is counted back, the follow timer keeps running.
    bars::boxChanged(14, false);
    QCOMPARE(Pubstr::barCount, 2);
    QVERIFY(!bars::bar(14)->isVisible());
    QVERIFY(bars::bar(14)->followTimer()->isActive());
}

void TestBars::resetAndSlotFreedOutOfOrder() {
    for (int i : {bars::buchongIndex, 3, 5})
        bars::boxChanged(i, true);
    QCOMPARE(Pubstr::barCount, 3);
    resetBars();
    QCOMPARE(Pubstr::barCount, 0);
    for (int i : {bars::buchongIndex, 3, 5})
        QVERIFY(!bars::bar(i)->isVisible());
    bars::boxChanged(5, true);
    QCOMPARE(bars::bar(5)->barSlot(), 0);
    QCOMPARE(bars::bar(5)->pos(), slotPlace(0));

    // The supplementary bar closed by a double click from slot 1 of 3: the gap
    // stays, and the next bar shown takes the slot of the bar now last.
    bars::boxChanged(bars::buchongIndex, true);
    bars::boxChanged(6, true);
    auto* supplement = static_cast<Buchong*>(bars::bar(bars::buchongIndex));
    QCOMPARE(supplement->barSlot(), 1);
    QTest::mouseDClick(supplement->Label1, Qt::LeftButton); // on its text: nothing
    QVERIFY(windows::isLoaded<Buchong>());
    QCOMPARE(Pubstr::barCount, 3);
    QPointer<Buchong> closed(supplement);
    QTest::mouseDClick(supplement, Qt::LeftButton, {}, QPoint(2, 9)); // left of the text
    QCOMPARE(Pubstr::barCount, 2);
    QVERIFY(!windows::isLoaded<Buchong>());
    QTRY_VERIFY(closed.isNull());
    bars::boxChanged(7, true);
    QCOMPARE(bars::bar(7)->barSlot(), 2);
    QCOMPARE(bars::bar(7)->pos(), bars::bar(6)->pos());
    QCOMPARE(bars::bar(5)->pos(), slotPlace(0));
    // A later reference makes a fresh, hidden bar with its timer running.
    auto* fresh = static_cast<Buchong*>(bars::bar(bars::buchongIndex));
    QVERIFY(!fresh->isVisible() && fresh->Label1->text().isEmpty());
    QVERIFY(fresh->Timer2->isActive() && !fresh->Timer1->isActive());
}

void TestBars::topmostBand() {
    const auto onTop = [](int i) { return bool(bars::bar(i)->windowFlags() & Qt::WindowStaysOnTopHint); };
    bars::boxChanged(1, true);
    QVERIFY(!onTop(1));
    Pubstr::minialwaystop = QStringLiteral("1");
    bars::boxChanged(2, true);
    QVERIFY(onTop(2) && bars::bar(2)->isVisible());

    // Apply: only visible bars are called; clearing the setting takes no bar out of the band.
    bars::applyTopmost(true);
    QCOMPARE(Pubstr::minialwaystop, QStringLiteral("1"));
    QVERIFY(onTop(1) && bars::bar(1)->isVisible());
    QVERIFY(!bars::bar(9)->isVisible());
    bars::applyTopmost(false);
    QCOMPARE(Pubstr::minialwaystop, QStringLiteral("0"));
    QVERIFY(onTop(1) && onTop(2));

    // The S&P 500 bar returns to the band on its own while the setting is 1,
    // and stays hidden when the reset hid it.
    Pubstr::minialwaystop = QStringLiteral("1");
    InstrumentBar* sp = bars::instrument(QStringLiteral("Dbiaopu"));
    bars::boxChanged(8, true);
    sp->setWindowFlag(Qt::WindowStaysOnTopHint, false); // as if taken out of the band
    sp->show();
    QTRY_VERIFY(onTop(8) && sp->isVisible());
    resetBars();
    QVERIFY(sp->followTimer()->isActive());
    QTest::qWait(120);
    QVERIFY(!sp->isVisible());
}

void TestBars::supplementLine() {
    clearQuoteValues();
    Pubstr::bank = QStringLiteral("icbc");
    Pubstr::showtype = QStringLiteral("1");
    Pubstr::icbcCny = 242.40;
    Pubstr::icbcCnyOpen = 240.0;
    Pubstr::icbcUsd = 1300.5;
    Pubstr::icbcUsdOpen = 1290.0;
    auto* b = static_cast<Buchong*>(bars::bar(bars::buchongIndex));
    QCOMPARE(b->windowTitle(), QStringLiteral("补充信息"));
    QCOMPARE(b->Picture(), 110);
    QVERIFY(b->Timer2->isActive());
    QCOMPARE(b->Timer2->interval(), 5000);
    bars::boxChanged(bars::buchongIndex, true); // showInfo before it shows
    QVERIFY(b->Label1->text().startsWith(QStringLiteral("$1300.50    ")));
    QVERIFY(b->Label1->toolTip().contains(QStringLiteral("美元中间价")));
    QCOMPARE(b->Picture(), 109);
    QVERIFY(b->Timer1->isActive());

    // Another view keeps the tooltip; an unknown bank changes nothing.
    Pubstr::showtype = QStringLiteral("3");
    b->showInfo();
    QVERIFY(b->Label1->text().startsWith(QStringLiteral("高:")));
    QVERIFY(b->Label1->toolTip().contains(QStringLiteral("美元中间价")));
    const QString before = b->Label1->text();
    Pubstr::icbcCny = 230.0;
    Pubstr::bank = QStringLiteral("abc");
    b->showInfo();
    QCOMPARE(b->Label1->text(), before);
    QCOMPARE(b->Picture(), 109);
    // An opening price of 0: the text stays, the picture follows the quote.
    Pubstr::bank = QStringLiteral("icbc");
    Pubstr::icbcCnyOpen = 0.0;
    b->showInfo();
    QCOMPARE(b->Label1->text(), before);
    QCOMPARE(b->Picture(), 109);
    Pubstr::icbcCnyOpen = 240.0;
    b->showInfo();
    QCOMPARE(b->Picture(), 108);
}

void TestBars::profitFromHoldingBoxes() {
    clearQuoteValues();
    Pubstr::banks = QStringLiteral("icbccny");
    Pubstr::cnycha = QStringLiteral("0.4");
    auto* b = static_cast<Fudongyingkui*>(bars::bar(bars::fudongyingkuiIndex));
    QCOMPARE(b->Label1->text(), QStringLiteral("浮动盈亏："));
    QVERIFY(b->Timer1->isActive() && b->Timer2->isActive()); // from creation, shown or not
    QCOMPARE(b->Timer1->interval(), 2000);

    // No price received yet: totals shown, the figure and the picture stay.
    b->Changit();
    QCOMPARE(b->totalQty(), int64_t(15));
    QCOMPARE(b->totalCost(), 10 * 250.0 + 5 * 260.0);
    QCOMPARE(b->Label4->text(), QStringLiteral("15"));
    QCOMPARE(b->Label6->text(), QStringLiteral("253.33"));
    QCOMPARE(b->Label2->text(), QString());
    QCOMPARE(b->Picture(), 110);

    // (260 - 0.4) x 15 - 3800 = 94.00, red; the dialog's box change recalculates too.
    Pubstr::icbcCny = 260.0;
    bars::boxChanged(bars::fudongyingkuiIndex, true);
    QCOMPARE(b->Label2->text(), QStringLiteral("94.00"));
    QCOMPARE(b->Picture(), 109);
    Pubstr::icbcCny = 250.0;
    QTRY_COMPARE_WITH_TIMEOUT(b->Label2->text(), QStringLiteral("-56.00"), 5000); // its own 2 s timer
    QCOMPARE(b->Picture(), 108);
}

void TestBars::copyQuote() {
    auto* hs = bars::instrument(QStringLiteral("Dhengsheng"));
    Pubstr::InstrumentQuote* q = Pubstr::instrumentQuote(QStringLiteral("xghz"));
    *q = {};
    q->price = QStringLiteral("19000.5");
    q->turnover = QStringLiteral("5000000");
    q->time = QStringLiteral("16:00");
    QClipboard* clip = QGuiApplication::clipboard();
    clip->setText(QStringLiteral("what the user had"));
    QTest::mouseDClick(hs->Label1, Qt::LeftButton);
    QVERIFY(clip->text().startsWith(QStringLiteral("〓 香港恒生指数 〓\r\n\r\n当前值:19000.50 [16:00]\r\n")));
    QVERIFY(clip->text().contains(QStringLiteral("成交额:50.00亿元")));
    QVERIFY(!windows::isLoaded<Zoushitu>()); // a double click on the name never opens the detail

    // A turnover that is not a number: the clipboard keeps what it had.
    clip->setText(QStringLiteral("what the user had"));
    q->turnover = QStringLiteral("n/a");
    QTest::mouseDClick(hs->Label1, Qt::LeftButton);
    QCOMPARE(clip->text(), QStringLiteral("what the user had"));
}

QTEST_MAIN(TestBars)
#include "tst_bars.moc"

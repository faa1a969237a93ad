// The quote-detail window against the data server: what an opening shows,
// the loading panel, the chart page requests, the reload and the close.

#include "bars/InstrumentQuoteText.h"
#include "feed/InstrumentFeed.h"
#include "market/Browser.h"
#include "market/Zoushitu.h"
#include "runtime/Pubstr.h"
#include "tests/support/DataServer.h"
#include "tests/support/Files.h"
#include "tests/support/RenderProcesses.h"
#include "tests/support/WebEngine.h"

#include <QSignalSpy>
#include <QTemporaryDir>

// The slots run in declaration order and share one data server and one window.
// switchingAndReloading, closeAndReopen, unknownCodeChangesNothing and the cleanup all take the
// window that earlier slots left open, so reordering or skipping a slot changes what the later
// ones see.
class TestZoushitu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void openShowsTextsAndPanelUntilFirstPage();
    void switchingAndReloading();
    void closeAndReopen();
    void unknownCodeChangesNothing();
    void hangSengTurnoverAsTheBarCopiesIt();
    void cleanupTestCase();

private:
    QStringList chartRequests() const;
    DataServer m_server;
    QTemporaryDir m_dir;
};

// Collects the request targets of the server's GET lines under /kiv/, in log order. The target is
// the second space-separated field, so "GET /kiv/quillamline.php?names=nymex ..." yields
// "/kiv/quillamline.php?names=nymex".
QStringList TestZoushitu::chartRequests() const {
    QStringList out;
    for (const QString& line : m_server.logLines())
        if (line.startsWith(QLatin1String("GET /kiv/"))) out.append(line.section(u' ', 1, 1));
    return out;
}

void TestZoushitu::initTestCase() {
    QVERIFY(m_server.isRunning());
    QVERIFY(m_dir.isValid());
    // hosts.ini goes into the folder set as the application path, with CRLF line ends, and its
    // WebHost entry names the test server's host and port.
    Pubstr::setAppPath(m_dir.path());
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("hosts.ini")),
                      "[Hosts]\r\nWebHost=" + m_server.hostPort().toUtf8() + "\r\n"));
    // These are the quote records the window shows. nymex gets every field, while dini gets only
    // its previous close and change, so dini's volume label comes out empty in
    // switchingAndReloading.
    Pubstr::InstrumentQuote* q = Pubstr::instrumentQuote(QStringLiteral("nymex"));
    q->prevClose = QStringLiteral("76.1");
    q->open = QStringLiteral("76.35");
    q->high = QStringLiteral("77.042");
    q->low = QStringLiteral("75.5");
    q->volume = QStringLiteral("1283411");
    q->turnover = QStringLiteral("123456789");
    q->change = QStringLiteral("-0.6");
    q->changePct = QStringLiteral("-0.0079");
    // This is shown as "09-12-21 15:03": the year is cut to two digits and the seconds are
    // dropped.
    q->time = QStringLiteral("2009-12-21 15:03:27");
    Pubstr::InstrumentQuote* d = Pubstr::instrumentQuote(QStringLiteral("dini"));
    d->prevClose = QStringLiteral("77.8");
    d->change = QStringLiteral("0.21");
    d->changePct = QStringLiteral("0.0027");
}

void TestZoushitu::openShowsTextsAndPanelUntilFirstPage() {
    m_server.control(QStringLiteral("clearlog=1"));
    // Set to -1 first so the check after opening proves that the opening itself set it to 0;
    // closeAndReopen checks the reverse on close.
    Pubstr::topmostAllowed = -1;
    Zoushitu* w = Zoushitu::openInstrument(QStringLiteral("nymex"));
    QCOMPARE(Pubstr::chartCode, QStringLiteral("nymex"));
    QVERIFY(w->isVisible());
    QCOMPARE(Pubstr::topmostAllowed, int16_t(0));
    QCOMPARE(w->windowTitle(), QStringLiteral("原油价格"));
    QCOMPARE(w->mingcheng->text(), QStringLiteral("原油价格"));
    // The change "-0.6" is padded to two decimals while the percentage stays as stored. A negative
    // change paints the label green, and dini's positive change later paints it red.
    QCOMPARE(w->zhangdie->text(), QStringLiteral("-0.60(-0.0079)"));
    QCOMPARE(w->zhangdie->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // Prices show two decimals: "76.1" becomes "76.10" and "77.042" becomes "77.04".
    QCOMPARE(w->zuoshou->text(), QStringLiteral("76.10"));
    QCOMPARE(w->zuigao->text(), QStringLiteral("77.04"));
    QCOMPARE(w->chengjiaoliang->text(), QStringLiteral("1283411"));
    QCOMPARE(w->chengjiaoe->text(), QString()); // crude oil shows no turnover
    QCOMPARE(w->shijian->text(), QStringLiteral("09-12-21 15:03"));
    QVERIFY(w->Label1->text().startsWith(QStringLiteral("小知识：国际大宗商品市场上")));
    QCOMPARE(w->mingcheng->textFormat(), Qt::PlainText);
    // The loading panel with its moving dot until the first page is complete.
    QVERIFY(w->Picture2->isVisible());
    QVERIFY(!w->Picture1->isVisible());
    QCOMPARE(w->Label2->text(), QStringLiteral("图表载入中..."));
    // Timer2 runs only while the panel shows. pageShown reaching -1 marks the first page as
    // complete, and the wait allows 30 s for the web engine to start.
    QVERIFY(w->Timer2->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(w->pageShown, int16_t(-1), 30000);
    QVERIFY(!w->Picture2->isVisible());
    QVERIFY(w->Picture1->isVisible());
    QVERIFY(!w->Timer2->isActive());
    QCOMPARE(w->WebBrowser1->contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(renderProcessCount() > 0);
    const QStringList requests = chartRequests();
    QVERIFY2(requests.contains(QStringLiteral("/kiv/quillamline.php?names=nymex")),
             qPrintable(requests.join(u',')));
    // Besides the nymex chart, only the szzs chart may be requested; any other target fails the
    // test and is printed.
    for (const QString& r : requests)
        QVERIFY2(r == QLatin1String("/kiv/quillamline.php?names=nymex") ||
                     r == QLatin1String("/kiv/quillamline.php?names=szzs"),
                 qPrintable(r));
}

void TestZoushitu::switchingAndReloading() {
    // openInstrument on another code reuses this window, so the checks below read the same pointer
    // without taking its return value.
    Zoushitu* w = windows::get<Zoushitu>();
    m_server.control(QStringLiteral("clearlog=1"));
    // Counts the view's finished loads so the test can wait for the dini page, since pageShown is
    // already -1.
    QSignalSpy loads(w->WebBrowser1, &BrowserView::loadFinished);
    Zoushitu::openInstrument(QStringLiteral("dini"));
    // The texts switch at once; the panel does not come back.
    QCOMPARE(w->mingcheng->text(), QStringLiteral("美元指数"));
    QCOMPARE(w->zuoshou->text(), QStringLiteral("77.80"));
    QCOMPARE(w->chengjiaoliang->text(), QString());
    QCOMPARE(w->zhangdie->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(!w->Picture2->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(loads.size() >= 1, 30000);
    QVERIFY(!w->Picture2->isVisible());
    // After the switch there is exactly one chart request, for dini; the nymex chart is not asked
    // for again.
    QCOMPARE(chartRequests(), QStringList{QStringLiteral("/kiv/quillamline.php?names=dini")});
    // The page reloads on Timer3 (every 15 s; quicker here).
    QCOMPARE(w->Timer3->interval(), 15000);
    QCOMPARE(w->Timer1->interval(), 5000);
    // Shortened so that a reload arrives within the wait. The 15 s interval is put back afterwards
    // for the slots that follow.
    w->Timer3->setInterval(200);
    w->Timer3->start();
    QTRY_VERIFY_WITH_TIMEOUT(chartRequests().size() >= 2, 30000);
    QCOMPARE(chartRequests().at(1), QStringLiteral("/kiv/quillamline.php?names=dini"));
    w->Timer3->setInterval(15000);
    // The labels follow the record on Timer1.
    Pubstr::instrumentQuote(QStringLiteral("dini"))->prevClose = QStringLiteral("78");
    // Only the record changed. The label catches up on the next Timer1 tick, shortened here from 5
    // s to 50 ms, and "78" shows as "78.00".
    w->Timer1->setInterval(50);
    w->Timer1->start();
    QTRY_COMPARE(w->zuoshou->text(), QStringLiteral("78.00"));
}

void TestZoushitu::closeAndReopen() {
    Zoushitu* w = windows::get<Zoushitu>();
    Pubstr::topmostAllowed = 0;
    // The guard is polled until the window is deleted, instead of being checked right after close.
    QPointer<Zoushitu> old(w);
    w->close();
    QCOMPARE(Pubstr::topmostAllowed, int16_t(-1));
    QVERIFY(!windows::isLoaded<Zoushitu>());
    QTRY_VERIFY(!old);
    // A new window starts again with the loading panel and pageShown 0.
    Zoushitu* again = Zoushitu::openInstrument(QStringLiteral("szzs"));
    QVERIFY(again->Picture2->isVisible());
    QCOMPARE(again->pageShown, int16_t(0));
    QTRY_COMPARE_WITH_TIMEOUT(again->pageShown, int16_t(-1), 30000);
}

void TestZoushitu::unknownCodeChangesNothing() {
    Zoushitu* w = windows::get<Zoushitu>();
    const QString before = w->mingcheng->text();
    // An empty code, a known code in the wrong case and an unknown code: Getthisdata with each of
    // them leaves the name label and title as the szzs opening set them.
    for (const char* code : {"", "SZZS", "gold"}) {
        Pubstr::chartCode = QString::fromLatin1(code);
        w->Getthisdata();
        QCOMPARE(w->mingcheng->text(), before);
        QCOMPARE(w->windowTitle(), before);
    }
}

// One feed line of the Hang Seng index: the window and the bar's quote text show one turnover.
void TestZoushitu::hangSengTurnoverAsTheBarCopiesIt() {
    // The eighth field, "65432100", is what store puts into the xghz record's turnover.
    const QStringList line = QStringLiteral("恒生指数|21328.57|21210.30|21193.26|21380.15|21148.02|0|"
                                            "65432100|135.31|0.0064|2009-12-21 16:00:00")
                                 .split(u'|');
    instrumentfeed::store({{}, {}, line});
    const Pubstr::InstrumentQuote* record = Pubstr::instrumentQuote(QStringLiteral("xghz"));
    QCOMPARE(record->turnover, QStringLiteral("65432100"));
    Zoushitu* w = Zoushitu::openInstrument(QStringLiteral("xghz"));
    // For the stored 65432100 the label shows 654.32 with its unit. The bar text built below from
    // the same record must contain this exact label text.
    QCOMPARE(w->chengjiaoe->text(), QStringLiteral("654.32亿"));
    // text gives no value when it has nothing to show; the QVERIFY that follows returns before the
    // optional is dereferenced.
    const std::optional<QString> copied =
        instrumentquote::text(*instrumentquote::entryOf(QStringLiteral("Dhengsheng")), *record, QString());
    QVERIFY(copied);
    QVERIFY2(copied->contains(QStringLiteral("成交额:") + w->chengjiaoe->text() + QStringLiteral("元")),
             qPrintable(*copied));
}

void TestZoushitu::cleanupTestCase() {
    QPointer<Zoushitu> w = windows::get<Zoushitu>();
    windows::unload<Zoushitu>();
    // Only once the window is really deleted is its render process expected to be gone.
    QTRY_VERIFY(!w);
    // A closed window frees its page: no render process stays behind.
    VARNELO_VERIFY_BROWSER_GONE();
}

VARNELO_WEBENGINE_TEST_MAIN(TestZoushitu)
#include "tst_zoushitu.moc"

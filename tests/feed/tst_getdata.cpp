// The feed window against the data server: what each reply does to the main
// bar, the instrument bars, the alarm window and the week-chart files, and that
// polling goes on after every fault.

#include "../support/DataServer.h"
#include "../support/Files.h"
#include "alarms/PriceRing.h"
#include "bars/InstrumentBar.h"
#include "feed/GetData.h"
#include "feed/PriceDisplay.h"
#include "platform/Inet.h"
#include "runtime/Pubstr.h"
#include "shell/Floater.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// The colour the label paints its text in.
QColor textColour(const QLabel* l) {
    // Reads the palette entry for the label's own foreground role, so the colour checks below
    // follow whichever role the label paints its text with.
    return l->palette().color(l->foregroundRole());
}

// The text the price labels hold until a value is held; waitingTextsBeforeAnyQuote expects it to
// survive a failed first fetch.
const QString waiting = QStringLiteral("读取中..");

} // namespace

// One DataServer serves the whole run. init gives every test a fresh app folder, a reset server
// and a known set of Pubstr globals. cleanup unloads the bar, feed and alarm windows so none of
// them carries into the next test.
class TstGetData : public QObject {
    Q_OBJECT
    DataServer m_server;
    // Lives for the whole run and holds the XDG runtime and config directories set in
    // initTestCase.
    QTemporaryDir m_runtime;
    // Replaced in each init; destroying the previous QTemporaryDir removes its folder, so
    // hosts.ini and chart files from one test never reach the next.
    std::unique_ptr<QTemporaryDir> m_folder;

    GetData* load() { return windows::get<GetData>(); }
    Floater* bar() { return windows::get<Floater>(); }
    // Counts server log lines containing "GET " plus the path. It is a substring match, so
    // requests with a query string after the path are counted too.
    int requests(const QString& path) {
        return int(m_server.logLines().filter(QStringLiteral("GET ") + path).size());
    }
    // Percent-encodes the whole body so its '|' separators and CRLF line breaks reach the server
    // intact inside the control query. A failing QVERIFY here only returns from this helper, not
    // from the calling test.
    void setPrice(const QString& plain) {
        QVERIFY(
            m_server.control(QStringLiteral("price=") + QString::fromLatin1(QUrl::toPercentEncoding(plain))));
    }

private Q_SLOTS:
    // Without a running server every test would only meet network faults, so the run stops here.
    // Pointing both XDG variables into m_runtime keeps any paths derived from them inside the
    // temporary directory.
    void initTestCase() {
        QVERIFY(m_server.isRunning());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_runtime.filePath(QStringLiteral("config")).toLocal8Bit());
    }

    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        Pubstr::setAppPath(m_folder->path());
        // The feed takes its host from this file, so DataHost must name the test server's
        // host:port; the faults test rewrites it and then puts it back.
        writeFile(m_folder->filePath(QStringLiteral("hosts.ini")),
                  "[Hosts]\r\nDataHost=" + m_server.hostPort().toUtf8() + "\r\n");
        // Clears any mode left by the previous test, which may have set the server to serve errors
        // or empty bodies.
        QVERIFY(m_server.control(QStringLiteral("reset=1")));
        using namespace Pubstr;
        // The baseline: pricese 1 gives the 5000 ms poll checked in the faults test. The yuan view
        // of icbc with spreads 0.40 and 1.5 shows the middle 227.35 as 226.95 and 227.75, and the
        // dollar middle 1098.50 as 1097.00 and 1100.00.
        pricese = QStringLiteral("1");
        datase = QStringLiteral("1");
        showtype = QStringLiteral("1");
        bank = QStringLiteral("icbc");
        cnycha = QStringLiteral("0.40");
        usdcha = 1.5;
        // 1 turns on the coloured price texts that goodReplyDrivesTheBar checks.
        textchange = 1;
        trayicon = trayprice = QStringLiteral("0");
        // No instrument bar is shown, the charts are not loaded and the alarm window is not
        // loaded; a decoded reply later sets bankGoldReady to -1.
        barCount = 0;
        chartsLoaded = 0;
        priceRingLoaded = 0;
        bankGoldReady = 0;
        // Clearing every held bank-gold value makes the first reply of each test a first display,
        // with nothing held to fall back on.
        for (QVariant* v : {&icbcCny, &icbcUsd, &bocCny, &bocUsd, &ccb95, &ccb99, &guojiCny, &guojiUsd})
            *v = QVariant();
    }

    // QTest::qWait lets the event loop run, so events queued by the unloads are processed before
    // the next test starts.
    void cleanup() {
        windows::unload<Floater>();
        windows::unload<GetData>();
        windows::unload<PriceRing>();
        QTest::qWait(20);
    }

    // Each row picks a view and a bank. With the baseline spreads, the middle is shown less and
    // plus the spread: boc's dollar 1098.8 gives 1097.30 and 1100.30, ccb's dollar view 227.75
    // gives 227.35 and 228.15. The middle view shows the two middles and leaves the tooltip empty.
    void goodReplyDrivesTheBar_data() {
        QTest::addColumn<QString>("showtype");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("shown"); // captions and prices
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("yuan icbc")
            << "1"
            << "icbc"
            << "买入价: 226.95 卖出价: 227.75"
            << "中间价：227.35 开盘价：226.1 最高价：228.1 最低价：225.8 涨跌：1.25(0.55%)";
        QTest::newRow("dollar boc")
            << "2"
            << "boc"
            << "买入价: 1097.30 卖出价: 1100.30"
            << "中间价：1098.8 开盘价：1092.7 最高价：1102.3 最低价：1089.7 涨跌：6.10(0.56%)";
        QTest::newRow("dollar ccb")
            << "2"
            << "ccb"
            << "买入价: 227.35 卖出价: 228.15"
            << "中间价：227.75 开盘价：226.5 最高价：228.1 最低价：225.8 涨跌：1.25(0.55%)";
        QTest::newRow("yuan guoji") << "1"
                                    << "guoji"
                                    << "买入价: 240.62 卖出价: 241.42"
                                    << "中间价：241.02 开盘价：226.1 涨跌：14.92(6.60%)";
        QTest::newRow("middle icbc") << "3"
                                     << "icbc"
                                     << "本币金: 227.35 美元金: 1098.50"
                                     << "";
    }
    void goodReplyDrivesTheBar() {
        QFETCH(QString, showtype);
        QFETCH(QString, bank);
        QFETCH(QString, shown);
        QFETCH(QString, tooltip);
        Pubstr::showtype = showtype;
        Pubstr::bank = bank;
        GetData* feed = load();
        Floater* b = bar();
        // Caption, price, caption, price in bar order, joined with spaces to match the shown
        // column.
        QCOMPARE(QStringList(
                     {b->Lmairujia->text(), b->Linprice->text(), b->Lmaichujia->text(), b->Loutprice->text()})
                     .join(QLatin1Char(' ')),
                 shown);
        QCOMPARE(b->Uord->toolTip(), tooltip);
        QVERIFY(!b->ErrInfo->isVisible());
        // A reply that decodes lets the alarms start.
        QCOMPARE(Pubstr::bankGoldReady, int16_t(-1));
        // First display: the mark keeps its design text.
        QCOMPARE(b->Uord->text(), pricedisplay::markLevel);
        // A new price: the mark and, with coloured texts, the four texts follow it.
        setPrice(
            QStringLiteral("2009-12-21 14:06:00|227.55\r\nx|1098.70\r\n|227.61|1099.00\r\n|227.35|227.85\r\n"
                           "\r\n|241.22|1098.15"));
        // The new body raises the buy price in every row, so the mark turns up and red, and with
        // textchange 1 the price texts turn pale pink.
        feed->getPrice();
        QCOMPARE(b->Uord->text(), pricedisplay::markUp);
        QCOMPARE(textColour(b->Uord), QColor(255, 0, 0));
        QCOMPARE(textColour(b->Loutprice), QColor(254, 218, 226));
        // The same body again: the buy price equals the shown text, so the mark is level and the
        // texts, captions included, turn yellow.
        feed->getPrice();
        QCOMPARE(b->Uord->text(), pricedisplay::markLevel);
        QCOMPARE(textColour(b->Lmairujia), QColor(255, 255, 0));
    }

    // control goes to the server for price.txt only, except in the refused row, which rewrites
    // hosts.ini. errInfo is the expected error text or "-" for hidden. violet means a level mark
    // painted 255,128,255; kept means the fetch was not marked failed. The time-out row shows the
    // delay text yet keeps the mark, and an empty reply marks the fetch without showing any text.
    void faultsShowTheirTextsAndPollingGoesOn_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("errInfo"); // "-": hidden
        QTest::addColumn<QString>("mark");
        const QString retry = QStringLiteral("读取远程数据失败,正在进行重新读取.");
        const QString violet = QStringLiteral("violet");
        QTest::newRow("error page") << "mode=error" << retry << violet;
        QTest::newRow("server error page with head") << "mode=fail" << retry << violet;
        QTest::newRow("empty reply") << "mode=empty"
                                     << "-" << violet;
        QTest::newRow("refused") << "refused" << QStringLiteral("获取出现较大延迟,请确认您的网络正常连通.")
                                 << violet;
        QTest::newRow("time-out") << "mode=timeout"
                                  << QStringLiteral("获取出现较大延迟,请确认您的网络正常连通.") << "kept";
        // Bodies that are no feed keep every held value: the bar shows the last good quote.
        QTest::newRow("garbage") << "mode=garbage"
                                 << "-"
                                 << "kept";
        QTest::newRow("cut mid-group") << "mode=cut"
                                       << "-"
                                       << "kept";
        QTest::newRow("lone line feeds") << "mode=lf"
                                         << "-"
                                         << "kept";
    }
    void faultsShowTheirTextsAndPollingGoesOn() {
        QFETCH(QString, control);
        QFETCH(QString, errInfo);
        QFETCH(QString, mark);
        GetData* feed = load();
        Floater* b = bar();
        // The first load decodes the server's default quote, so 226.95 is held before any fault.
        QCOMPARE(b->Linprice->text(), QStringLiteral("226.95"));
        // Remembered so the kept rows can tell a violet mark left from before apart from one the
        // fault painted.
        const QColor markColourBefore = textColour(b->Uord);
        // Lowered so the time-out row gives up within the test instead of waiting on the server.
        feed->Inet1->RequestTimeout = 1;
        // Port 1 on the loopback address stands for a host that refuses the connection.
        if (control == QLatin1String("refused"))
            writeFile(m_folder->filePath(QStringLiteral("hosts.ini")), "[Hosts]\r\nDataHost=127.0.0.1:1\r\n");
        else
            QVERIFY(m_server.control(control + QStringLiteral("&path=/verinfo/price.txt")));
        // The waiting texts are replaced at once by the held prices.
        feed->getPrice();
        // 226.95 and 227.75 are the held icbc middle 227.35 less and plus 0.40, not a new quote.
        QCOMPARE(b->Linprice->text(), QStringLiteral("226.95"));
        QCOMPARE(b->Loutprice->text(), QStringLiteral("227.75"));
        if (mark == QLatin1String("violet")) {
            QCOMPARE(b->Uord->text(), pricedisplay::markLevel);
            QCOMPARE(textColour(b->Uord), QColor(255, 128, 255));
        } else {
            // The same quote again: level; nothing marked the fetch as failed.
            QCOMPARE(b->Uord->text(), pricedisplay::markLevel);
            // A violet mark is allowed here only when it was already violet before the fault.
            QVERIFY(textColour(b->Uord) != QColor(255, 128, 255) ||
                    markColourBefore == QColor(255, 128, 255));
        }
        if (errInfo == QLatin1String("-")) {
            QVERIFY(!b->ErrInfo->isVisible());
        } else {
            // isVisibleTo asks whether the label shows within the bar, which holds whether or not
            // the bar window itself is on screen.
            QVERIFY(b->ErrInfo->isVisibleTo(b));
            QCOMPARE(b->ErrInfo->text(), errInfo);
        }
        // No fault overwrites the held middle.
        QCOMPARE(Pubstr::icbcCny, QVariant(227.35));
        // Polling goes on at the baseline 5000 ms after each fault.
        QVERIFY(feed->Timer1->isActive());
        QCOMPARE(feed->Timer1->interval(), 5000);
        // The next good reply restores everything.
        writeFile(m_folder->filePath(QStringLiteral("hosts.ini")),
                  "[Hosts]\r\nDataHost=" + m_server.hostPort().toUtf8() + "\r\n");
        QVERIFY(m_server.control(QStringLiteral("mode=normal&path=/verinfo/price.txt")));
        // A body with only the icbc middle 227.55. It shows as 227.55 less 0.40 = 227.15, above
        // the 226.95 on the bar, so the mark is up.
        setPrice(QStringLiteral("|227.55"));
        feed->getPrice();
        QVERIFY(!b->ErrInfo->isVisibleTo(b));
        QCOMPARE(b->Linprice->text(), QStringLiteral("227.15"));
        QCOMPARE(b->Uord->text(), pricedisplay::markUp);
    }

    // Without any value held a failure leaves the waiting texts on the bar.
    void waitingTextsBeforeAnyQuote() {
        // No path is given, so every feed the server serves is empty and no value is ever held.
        QVERIFY(m_server.control(QStringLiteral("mode=empty")));
        load();
        QCOMPARE(bar()->Linprice->text(), waiting);
        QCOMPARE(bar()->Loutprice->text(), waiting);
        QCOMPARE(bar()->Uord->text(), pricedisplay::markLevel);
        // A violet level mark for the failed fetch, as in the fault rows.
        QCOMPARE(textColour(bar()->Uord), QColor(255, 128, 255));
    }

    // pricese selects the poll interval in ms; a code outside the known ones falls back to 10000.
    void priceTimerFollowsTheInterval_data() {
        QTest::addColumn<QString>("pricese");
        QTest::addColumn<int>("interval");
        QTest::newRow("30 s") << "4" << 30000;
        QTest::newRow("60 s") << "5" << 60000;
        QTest::newRow("unknown") << "0" << 10000;
    }
    void priceTimerFollowsTheInterval() {
        QFETCH(QString, pricese);
        QFETCH(int, interval);
        Pubstr::pricese = pricese;
        GetData* feed = load();
        QCOMPARE(feed->Timer1->interval(), interval);
        QVERIFY(feed->Timer1->isActive());
        // The instrument timer runs at 30000 ms whatever pricese holds.
        QCOMPARE(feed->Timer2->interval(), 30000);
        QVERIFY(feed->Timer2->isActive());
    }

    void priceTimerPolls() {
        GetData* feed = load();
        // Shortened so that three polls arrive well inside the 10 s limit.
        feed->Timer1->setInterval(100);
        const int before = requests(QStringLiteral("/verinfo/price.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(requests(QStringLiteral("/verinfo/price.txt")) >= before + 3, 10000);
        // The cache-defeating query is the local date and time.
        QVERIFY(m_server.logLines().last().contains(QRegularExpression(
            QStringLiteral("/verinfo/price.txt\\?\\d{4}-\\d\\d-\\d\\d%20\\d\\d:\\d\\d:\\d\\d"))));
    }

    void instrumentFeedFillsRecordsAndBars() {
        load();
        // The load also fetches info.txt and fills the rate and the records for each instrument.
        QCOMPARE(Pubstr::usdCnyRate, QStringLiteral("6.8272"));
        QCOMPARE(Pubstr::instrumentQuote(QStringLiteral("xghz"))->turnover, QStringLiteral("6543210"));
        // One bar's expected picture number and three label texts.
        struct Row {
            const char* window;
            int picture;
            const char* label2;
            const char* label3;
            const char* label4;
        };
        // Label4 holds the high and low for some instruments and a fixed text for the others.
        const Row rows[] = {
            {"Dmeizhi", 109, "77.86", "0.31(0.40%)", "高:78.02  低:77.41"},
            {"Dyuanyou", 108, "73.36", "-0.63(-0.85%)", "高:74.35  低:72.95"},
            {"Douyuan", 108, "1.4338", "-0.0009(-0.0006)", "详 >>"},
            {"Ddax", 110, "5831.21", "0.00(0.00%)", "详 >>"},
            {"Dshangzheng", 109, "3127.42", "13.55(0.44%)", "详 >>"},
        };
        for (const Row& r : rows) {
            InstrumentBar* b = bars::loadedInstrument(QLatin1String(r.window));
            QVERIFY2(b, r.window);
            // Loaded but hidden, since barCount is 0.
            QVERIFY(!b->isVisible());
            QCOMPARE(b->Picture(), r.picture);
            QCOMPARE(b->Label2->text(), QString::fromUtf8(r.label2));
            QCOMPARE(b->Label3->text(), QString::fromUtf8(r.label3));
            QCOMPARE(b->Label4->text(), QString::fromUtf8(r.label4));
        }
        // Every instrument window index has a loaded bar, not only those listed above.
        for (int i = 0; i < bars::instrumentBarCount; ++i)
            QVERIFY(bars::loadedInstrument(QLatin1String(bars::instrumentWindow(i))));
    }

    // A bar unloaded between two redraws is made again by the next one and shows its record.
    void unloadedBarIsMadeAgain() {
        load();
        GetData* feed = windows::get<GetData>();
        // Round 0 redraws while the unloaded bar may still exist; round 1 waits until it is
        // deleted. Both rounds must give a new bar filled from the held record.
        for (int round = 0; round < 2; ++round) {
            QPointer<InstrumentBar> old = bars::loadedInstrument(QStringLiteral("Ddax"));
            QVERIFY(old);
            QVERIFY(windows::unload(old));
            QVERIFY(!bars::loadedInstrument(QStringLiteral("Ddax")));
            if (round == 1) QTRY_VERIFY(!old); // deleted before the redraw this time
            feed->redrawBars();
            InstrumentBar* remade = bars::loadedInstrument(QStringLiteral("Ddax"));
            QVERIFY(remade);
            // In round 0 the old object may still be alive, so this shows that the redraw built a
            // new bar rather than reusing it.
            QVERIFY(remade != old);
            QCOMPARE(remade->Label2->text(), QStringLiteral("5831.21"));
            QCOMPARE(remade->Label3->text(), QStringLiteral("0.00(0.00%)"));
        }
    }

    void instrumentTimeOutStillCreatesTheBars() {
        // Only info.txt is empty, so the price feed still works while no instrument record
        // arrives.
        QVERIFY(m_server.control(QStringLiteral("mode=empty&path=/verinfo/info.txt")));
        // Clears records a previous load may have left, so the bar has nothing to show.
        Pubstr::instrumentQuotes = {};
        load();
        InstrumentBar* b = bars::loadedInstrument(QStringLiteral("Dnazhi"));
        QVERIFY(b);
        // The bar still gets its picture, with an empty value label.
        QCOMPARE(b->Picture(), 110);
        QCOMPARE(b->Label2->text(), QString());
    }

    // datase 2 with one bar shown: runs on the 3rd, 6th, 9th qualifying tick; other ticks count nothing.
    void instrumentRunsEveryThirdQualifyingTick() {
        Pubstr::datase = QStringLiteral("2");
        GetData* feed = load();
        // Stopped so that only the manual ticks below can trigger an info.txt request.
        feed->Timer2->stop();
        const int start = requests(QStringLiteral("/verinfo/info.txt"));
        QList<int> runs;
        // With barCount 0 no tick qualifies. The 3, 6, 9 result below shows these ticks did not
        // advance the counter either.
        for (int tick = 1; tick <= 3; ++tick)
            feed->instrumentTick(); // no bar, no market window
        QCOMPARE(requests(QStringLiteral("/verinfo/info.txt")), start);
        Pubstr::barCount = 1;
        for (int tick = 1; tick <= 9; ++tick) {
            const int before = requests(QStringLiteral("/verinfo/info.txt"));
            feed->instrumentTick();
            if (requests(QStringLiteral("/verinfo/info.txt")) > before) runs << tick;
        }
        QCOMPARE(runs, (QList<int>{3, 6, 9}));
        // A smaller interval than the counter reached runs at the next tick.
        feed->instrumentTick();
        feed->instrumentTick();
        Pubstr::datase = QStringLiteral("1");
        const int before = requests(QStringLiteral("/verinfo/info.txt"));
        feed->instrumentTick();
        // Exactly one request: the run happens on the very next tick.
        QCOMPARE(requests(QStringLiteral("/verinfo/info.txt")), before + 1);
    }

    void alarmWindowLabels() {
        load();
        // With priceRingLoaded 0 the feed leaves the alarm window unloaded.
        QVERIFY(!windows::isLoaded<PriceRing>());
        Pubstr::priceRingLoaded = -1;
        Pubstr::bank = QStringLiteral("ccb");
        GetData* feed = load();
        // ccb in yuan: AU9995 227.15 and AU9999 227.75, each less and plus 0.40, give the four
        // labels, and the frames are titled by grade.
        feed->getPrice();
        PriceRing* ring = windows::get<PriceRing>();
        QCOMPARE(ring->Label7->text(), QStringLiteral("226.75"));
        QCOMPARE(ring->Label8->text(), QStringLiteral("227.55"));
        QCOMPARE(ring->Label10->text(), QStringLiteral("227.35"));
        QCOMPARE(ring->Label9->text(), QStringLiteral("228.15"));
        QCOMPARE(ring->Frame2->title(), QStringLiteral("AU9995"));
        QCOMPARE(ring->Frame3->title(), QStringLiteral("AU9999"));
        // Closed after use: the next display creates it again.
        windows::unload<PriceRing>();
        Pubstr::bank = QStringLiteral("icbc");
        feed->getPrice();
        QVERIFY(windows::isLoaded<PriceRing>());
        // The icbc dollar sell price: 1098.50 plus 1.5.
        QCOMPARE(windows::get<PriceRing>()->Label9->text(), QStringLiteral("1100.00"));
        QCOMPARE(windows::get<PriceRing>()->Frame3->title(), QStringLiteral("美元/盎司"));
    }

    void ccbMiddleViewMovesItsCaptionsOnce() {
        Pubstr::showtype = QStringLiteral("3");
        Pubstr::bank = QStringLiteral("ccb");
        GetData* feed = load();
        Floater* b = bar();
        // The ccb middle view switches the captions to grade names in arial and moves them to
        // 11,13.
        QCOMPARE(b->Lmairujia->text(), QStringLiteral("AU9995:"));
        QCOMPARE(b->Lmairujia->font().families().first(), QStringLiteral("arial"));
        const QPoint moved = b->Lmairujia->pos();
        QCOMPARE(moved, QPoint(11, 13));
        // Repeating the display must not shift the caption again.
        feed->getPrice();
        QCOMPARE(b->Lmairujia->pos(), moved);
        // Leaving ccb restores the middle caption text but keeps the arial font and the moved
        // position.
        Pubstr::bank = QStringLiteral("boc");
        feed->getPrice();
        QCOMPARE(b->Lmairujia->text(), QStringLiteral("本币金:"));
        QCOMPARE(b->Lmaichujia->font().families().first(), QStringLiteral("arial"));
        QCOMPARE(b->Lmairujia->pos(), moved);
    }

    void weekTicksOnlyAfterChartsLoaded() {
        // The charts folder exists from the start, so an empty folder means nothing was written.
        QDir(m_folder->path()).mkdir(QStringLiteral("charts"));
        Pubstr::pricese = QStringLiteral("5"); // a point every second run
        GetData* feed = load();                // run 1
        feed->getPrice();                      // run 2: due, but the charts are not loaded
        const QString charts = m_folder->filePath(QStringLiteral("charts"));
        QCOMPARE(QDir(charts).entryList(QDir::Files).size(), 0);
        // From here on points are written. The counter had wrapped at the blocked run 2, so the
        // next fetch counts as run 1.
        Pubstr::chartsLoaded = -1;
        feed->getPrice(); // run 1
        QVERIFY(m_server.control(QStringLiteral("mode=error&path=/verinfo/price.txt")));
        feed->getPrice(); // an error page is not counted
        QCOMPARE(QDir(charts).entryList(QDir::Files).size(), 0);
        QVERIFY(m_server.control(QStringLiteral("mode=empty&path=/verinfo/price.txt")));
        feed->getPrice(); // run 2: due; a failed fetch records the held values
        // Ten chart files, among them icbccnyweek.csv and nymexweek.csv, which are read below.
        QCOMPARE(QDir(charts).entryList(QDir::Files).size(), 10);
        const QByteArray line = readFile(charts + QStringLiteral("/icbccnyweek.csv"));
        // The last line ends with the held icbc middle, written even though the fetch failed.
        QVERIFY(line.endsWith(";227.35\r\n"));
        // The instrument chart takes the instrument record's time and value, here 73.36 from the
        // default info feed.
        QCOMPARE(readFile(charts + QStringLiteral("/nymexweek.csv")),
                 QByteArray("2009-12-21 15:00:00;73.36\r\n"));
    }
};

// A full application object, since the tests create windows.
QTEST_MAIN(TstGetData)
#include "tst_getdata.moc"

// The market window's first load against the data server: the ten week-chart
// transfers, the first chart three seconds after the response, the proxy, a
// refused first transfer, a later load that fetches nothing and a close while
// a transfer stalls.

#include "../support/DataServer.h"
#include "../support/Files.h"
#include "market/TChart.h"
#include "market/WeekChart.h"
#include "market/Zonghe.h"
#include "platform/Inet.h"
#include "runtime/Pubstr.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
QByteArray weekBody(double base, int lines) {
    QByteArray body;
    const QDateTime start(QDate(2010, 1, 4), QTime(9, 0));
    for (int i = 0; i < lines; ++i)
        body += start.addSecs(120 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + ';' +
                QByteArray::number(base + (i % 9) * 0.25, 'f', 2) + "\r\n";
    return body;
}

// Whether Qt Charts is mapped into this process.
bool chartsMapped() {
    // Reads the process's own memory map, so this only works where /proc exists. If the file
    // cannot be opened the answer is false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Charts");
}

// Keeps only the week-chart lines, in the order the server logged them, so tests can count
// transfers and compare them one by one with weekchart::codes.
QStringList chartRequests(const DataServer& server) {
    QStringList lines;
    for (const QString& line : server.logLines())
        if (line.contains(QStringLiteral("/charts/"))) lines.append(line);
    return lines;
}
} // namespace

// One data server serves every test in the class, while init gives each test a fresh application
// folder and resets the shared Pubstr flags.
class TstMarketLoad : public QObject {
    Q_OBJECT
    QTemporaryDir m_served; // the server's week-chart files
    // Becomes XDG_CONFIG_HOME in initTestCase, so anything stored under the standard config
    // location lands in a folder removed with the test object.
    QTemporaryDir m_config;
    // Started once with the served folder and the proxy login "me:pw", which proxyCarriesTheTen
    // reuses.
    std::unique_ptr<DataServer> m_server;
    std::unique_ptr<QTemporaryDir> m_folder;

    // Writes hosts.ini with CRLF line ends into the current test's folder, so init must have
    // created m_folder first. Calling it again mid-test points the next window at another host.
    void useHost(const QString& host) {
        writeFile(m_folder->filePath(QStringLiteral("hosts.ini")),
                  "[Hosts]\r\nDataHost=" + host.toUtf8() + "\r\n");
    }

private Q_SLOTS:
    void initTestCase() {
        // Set before any window or settings object exists.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        // Every file but ccb99's is served.
        for (const char* code : weekchart::codes)
            if (qstrcmp(code, "ccb99") != 0)
                QVERIFY(writeFile(m_served.filePath(QString::fromLatin1(code) + "week.csv"),
                                  weekBody(code[0] == 'd' ? 76.0 : 230.0, 50)));
        // "--charts" names the folder to serve and "--proxy" the user:password that the proxy port
        // accepts.
        m_server = std::make_unique<DataServer>(QStringList{
            QStringLiteral("--charts"), m_served.path(), QStringLiteral("--proxy"), QStringLiteral("me:pw")});
        QVERIFY(m_server->isRunning());
    }

    void init() {
        // The folder comes first because setAppPath and useHost both use it.
        m_folder = std::make_unique<QTemporaryDir>();
        Pubstr::setAppPath(m_folder->path());
        useHost(m_server->hostPort());
        // Each test starts from 0, which the first-load test waits to see turn nonzero. Tests that
        // need a load that fetches nothing set -1 themselves.
        Pubstr::chartsLoaded = 0;
        Pubstr::isproxy = QStringLiteral("0");
        m_server->control(QStringLiteral("reset=1"));
    }

    void cleanup() {
        // Runs after every test, pass or fail. The 20 ms wait lets events queued by the close run
        // before the next init replaces the folder.
        windows::unload<Zonghe>();
        QTest::qWait(20);
    }

    // First in this program: nothing before it has shown a chart.
    void hiddenWindowBuildsNoChartUntilShown() {
        // A later load (charts loaded in this run) fills the chart from the local file at once:
        // three pages of 1.5 minute ticks.
        Pubstr::chartsLoaded = -1;
        QVERIFY(weekchart::ensureWeekFiles());
        const QDateTime start(QDate(2010, 1, 4), QTime(9, 0));
        QByteArray body;
        // Writes 1700 ticks 90 seconds apart, priced 230.0 to 233.9 in steps of 0.1. With the live
        // point added below, the chart holds 1701 points spread over three pages.
        for (int i = 0; i < 1700; ++i)
            body += start.addSecs(90 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + ';' +
                    QByteArray::number(230 + (i % 40) * 0.1, 'f', 1) + "\r\n";
        QVERIFY(writeFile(weekchart::filePath(QStringLiteral("icbccny")), body));
        // The overlay covers only ticks 1600 to 1699 at a flat 76.5. All of them fall on the last
        // page, which starts at point 1440, so all 100 are expected drawn.
        QByteArray dini;
        for (int i = 1600; i < 1700; ++i)
            dini += start.addSecs(90 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() +
                    ";76.5\r\n";
        QVERIFY(writeFile(weekchart::filePath(QStringLiteral("dini")), dini));

        Zonghe* w = windows::get<Zonghe>();
        TChart* chart = w->TChart1;
        // The window is neither hidden explicitly nor visible: it has been created but never
        // shown, which is the state under test.
        QVERIFY(!chart->isHidden() && !chart->isVisible());
        // A live point and an overlay while hidden, as the window's timer and boxes add them.
        const double live = double(start.addSecs(90 * 1700).toMSecsSinceEpoch());
        chart->addXY(0, live, 231.0, QString(), 255);
        w->Check1->setChecked(true);
        chart->setClosing(true);
        QTest::qWait(50);

        // Read while hidden and compared again after show. This proves that showing the window
        // only draws what the hidden chart already held.
        const int pages = chart->pageCount(), page = chart->currentPage(), series = chart->seriesCount();
        const int drawn = chart->drawnPointCount(0), overlayDrawn = chart->drawnPointCount(1);
        const double xMin = chart->bottomMinimum(), xMax = chart->bottomMaximum();
        const double yMin = chart->shownLeftMinimum(), yMax = chart->shownLeftMaximum();
        QCOMPARE(pages, 3);
        QCOMPARE(page, 3);
        QCOMPARE(series, 2);
        QCOMPARE(drawn, 1701 - 1440 + 1); // the last page and the segment that leads into it
        QCOMPARE(overlayDrawn, 100);
        QCOMPARE(xMax, live);
        QCOMPARE(yMax, chart->leftMaximum());
        QCOMPARE(chart->pointCount(0), 1701);
        // While hidden there is no QGraphicsView child and the charts library is not mapped. Both
        // appear only with the first show.
        QVERIFY(!chart->findChild<QGraphicsView*>());
        QVERIFY(!chartsMapped());

        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* view = chart->findChild<QGraphicsView*>();
        QVERIFY(view);
        QVERIFY(chartsMapped());
        // The view fills the chart, and the chart reports the view's viewport as its own, so mouse
        // work lands on the drawing.
        QCOMPARE(view->geometry(), chart->rect());
        QCOMPARE(chart->viewport(), view->viewport());
        // The labels the window lays over the chart stay above the drawing.
        QVERIFY(chart->children().indexOf(view) < chart->children().indexOf(w->Label122));
        QVERIFY(chart->children().indexOf(view) < chart->children().indexOf(w->Picture1));
        // The drawing shows what the hidden chart held.
        QCOMPARE(chart->drawnPointCount(0), drawn);
        QCOMPARE(chart->drawnPointCount(1), overlayDrawn);
        QCOMPARE(chart->bottomMinimum(), xMin);
        QCOMPARE(chart->bottomMaximum(), xMax);
        QCOMPARE(chart->shownLeftMinimum(), yMin);
        QCOMPARE(chart->shownLeftMaximum(), yMax);
        const QPoint at = chart->valueToScreen(0, QPointF(live, 231.0));
        QVERIFY(chart->rect().contains(at));
        // A round trip from value to pixel and back. The tolerance of 120000 ms, two minutes,
        // allows for pixel rounding.
        QVERIFY(std::abs(chart->xScreenToValue(0, at.x()) - live) < 120000.0);
        w->hide();
    }

    void firstLoadFetchesTheTenAndShowsTheChart() {
        // Stale local files: icbccny's old week, and ccb99's file that the server lacks.
        QVERIFY(weekchart::ensureWeekFiles());
        // A stale three-line week at base 100. If the chart still showed three points after the
        // load, the download would not have replaced it.
        QVERIFY(writeFile(weekchart::filePath(QStringLiteral("icbccny")), weekBody(100.0, 3)));
        // The server lacks ccb99's file, so this local text must survive the failed transfer
        // unchanged.
        QVERIFY(writeFile(weekchart::filePath(QStringLiteral("ccb99")), "old\r\n"));

        Zonghe* w = windows::get<Zonghe>();
        QVERIFY(!w->TChart1->isVisible());
        QVERIFY(w->TChart1->isHidden());
        QCOMPARE(w->Label126->text(), QStringLiteral("数据获取中..."));
        QCOMPARE(w->TChart1->pointCount(0), 3); // the local file, before the download
        QElapsedTimer sinceResponse;
        // Starts timing when the first transfer's response arrives. The later check needs at least
        // 2900 ms between then and chartsLoaded turning nonzero, which is the three-second delay
        // with 100 ms of slack.
        connect(w->Inets[0], &Inet::StateChanged, this, [&](int state) {
            if (state == Inet::StateResponseReceived) sinceResponse.start();
        });

        QTRY_VERIFY_WITH_TIMEOUT(Pubstr::chartsLoaded != 0, 20000);
        QVERIFY(sinceResponse.isValid() && sinceResponse.elapsed() >= 2900);
        QVERIFY(!w->TChart1->isHidden());
        QCOMPARE(w->TChart1->headerText(), QStringLiteral("工商银行纸黄金价格走势图"));
        QCOMPARE(w->TChart1->seriesCount(), 1);
        // 50 points, not 53, so the fresh file replaced the stale one rather than being added to
        // it.
        QCOMPARE(w->TChart1->pointCount(0), 50); // the fresh week, once
        QCOMPARE(w->TChart1->point(0, 0).y(), 230.0);
        QCOMPARE(w->TChart1->penColour(0), 255u); // the gold week in red, as its live points
        // weekBody(230, 50) peaks at 230 + 8 × 0.25 = 232 and bottoms at 230. The axis adds one
        // unit of room on each side, giving 233 and 229.
        QCOMPARE(w->TChart1->leftMaximum(), 230.0 + 8 * 0.25 + 1);
        QCOMPARE(w->TChart1->leftMinimum(), 229.0);
        QVERIFY(!w->Timer3->isActive());

        // The chart appears after the first transfer, but the others keep running. Waiting for
        // Timer2 to stop and for ten logged requests covers the whole set.
        QTRY_VERIFY_WITH_TIMEOUT(!w->Timer2->isActive() && chartRequests(*m_server).size() == 10, 20000);
        QCOMPARE(w->Label126->text(), QStringLiteral("数据获取中..."));
        const QStringList requests = chartRequests(*m_server);
        // Requests go out in weekchart::codes order, straight to the server and with no proxy
        // login.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(requests[i], QStringLiteral("GET /charts/%1week.csv via=direct proxy-auth=none")
                                      .arg(QString::fromLatin1(weekchart::codes[size_t(i)])));
        // Each fetched file equals the served one plus a trailing CRLF. ccb99 was requested too,
        // but the server had no file for it, so the old text stays.
        for (const char* code : weekchart::codes) {
            const QString name = QString::fromLatin1(code);
            if (name == QLatin1String("ccb99"))
                QCOMPARE(readFile(weekchart::filePath(name)), QByteArray("old\r\n"));
            else
                QCOMPARE(readFile(weekchart::filePath(name)),
                         readFile(m_served.filePath(name + "week.csv")) + "\r\n");
        }

        // A second window in this run shows the chart at once and fetches nothing.
        windows::unload<Zonghe>();
        QTest::qWait(20);
        // Clearing the log here means the count below sees only what the second window requests.
        m_server->control(QStringLiteral("clearlog=1"));
        // chartsLoaded is still nonzero from the first load, so this window uses the saved files
        // at once and starts no fetch timers.
        w = windows::get<Zonghe>();
        QVERIFY(!w->TChart1->isHidden());
        QCOMPARE(w->TChart1->pointCount(0), 50);
        QCOMPARE(w->TChart1->penColour(0), 255u);
        QVERIFY(!w->Timer2->isActive() && !w->Timer3->isActive());
        QTest::qWait(2500);
        QCOMPARE(chartRequests(*m_server).size(), 0);
    }

    void refusedFirstTransferLeavesTheChartHidden() {
        // Port 1 on the local host refuses the connection, so the very first transfer fails.
        useHost(QStringLiteral("127.0.0.1:1"));
        Zonghe* w = windows::get<Zonghe>();
        QStringList texts;
        // Records the status text at each state change, because the error caption shows only
        // briefly before the fetching caption returns.
        connect(w->Inets[0], &Inet::StateChanged, this, [&] { texts.append(w->Label126->text()); });
        QTRY_VERIFY_WITH_TIMEOUT(!texts.isEmpty() && !w->Timer2->isActive(), 20000);
        QCOMPARE(texts.last(), QStringLiteral("状态:通讯时出现了错误。"));
        QCOMPARE(w->Label126->text(), QStringLiteral("数据获取中..."));
        // Waits longer than the three-second display delay. A failed first transfer must neither
        // show the chart nor mark the charts as loaded.
        QTest::qWait(3500);
        QVERIFY(w->TChart1->isHidden());
        QCOMPARE(Pubstr::chartsLoaded, int16_t(0));
    }

    void proxyCarriesTheTen() {
        // These settings match the proxy port and the login the server was started with, so every
        // request should log auth=ok.
        Pubstr::isproxy = QStringLiteral("1");
        Pubstr::proxyip = QStringLiteral("127.0.0.1");
        Pubstr::proxyport = QString::number(m_server->proxyPort());
        Pubstr::proxyuser = QStringLiteral("me");
        Pubstr::proxypwd = QStringLiteral("pw");
        Zonghe* w = windows::get<Zonghe>();
        QTRY_VERIFY_WITH_TIMEOUT(!w->Timer2->isActive() && chartRequests(*m_server).size() == 10, 20000);
        for (const QString& line : chartRequests(*m_server))
            QVERIFY2(line.endsWith(QStringLiteral("via=proxy proxy-auth=ok")), qPrintable(line));
        Pubstr::isproxy = QStringLiteral("0");
    }

    void closeDuringAStalledTransfer() {
        m_server->control(QStringLiteral("mode=timeout&path=/charts/icbcusdweek.csv"));
        windows::get<Zonghe>();
        // The close comes from a timer that runs inside the stalled transfer's wait.
        QTimer closer;
        // Polls every 50 ms until the second request, the stalled one, is logged. It stops itself
        // before unloading, so the close happens once.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (chartRequests(*m_server).size() == 2) {
                closer.stop();
                windows::unload<Zonghe>();
            }
        });
        closer.start(50);
        QTRY_VERIFY_WITH_TIMEOUT(!closer.isActive(), 20000);
        QTRY_VERIFY(!windows::isLoaded<Zonghe>());
        // No third request may appear 1.5 s after the close, so closing during a stall ends the
        // remaining transfers.
        QTest::qWait(1500);
        QCOMPARE(chartRequests(*m_server).size(), 2);
        m_server->control(QStringLiteral("mode=normal&path=/charts/icbcusdweek.csv"));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs the private slots in
// declaration order, so hiddenWindowBuildsNoChartUntilShown really runs first.
QTEST_MAIN(TstMarketLoad)
#include "tst_marketload.moc"

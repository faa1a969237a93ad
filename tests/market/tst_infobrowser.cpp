// The information and index windows against the data server: the first page
// and each link's page, the browser fitted to the window on the timer, the
// link highlight, and no way for a page to reach local files.

#include "market/Browser.h"
#include "market/Guzhi.h"
#include "market/LinkLabel.h"
#include "market/Zixun.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "tests/support/DataServer.h"
#include "tests/support/Files.h"
#include "tests/support/RenderProcesses.h"
#include "tests/support/WebEngine.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

namespace {
// One link label of a window: the label's object name, its caption, and the request its click must
// send.
struct LinkCase {
    const char* label;
    const char* caption;
    const char* request; // path and query as the server logs it
};
} // namespace

// Opens the windows against a test data server and checks the requests in the server's log; the
// log is shared by all tests, so each check clears it first.
class TstInfoBrowser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The app path has to point at the temporary folder before any window opens, so the windows
    // read this hosts.ini and send every host to the test server.
    void initTestCase() {
        QVERIFY(m_server.isRunning());
        QVERIFY(m_dir.isValid());
        Pubstr::setAppPath(m_dir.path());
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("hosts.ini")),
                          m_server.hostsIni({"WebHost", "InfoHost", "EconHost", "NewsQuoteHost",
                                             "NewsLiveHost", "BankQuoteHost"})));
    }

    // The first label requests the same page the window opens with.
    void zixunPagesAndLinks() {
        checkPagesAndLinks<Zixun>(
            "/kiv/cjrl.html", {{"Label1", "财经日历", "/kiv/cjrl.html"},
                               {"Label2", "各国经济数据", "/Web/Chinese/News/HX_EconomicData_Calendar.aspx"},
                               {"Label3", "ETF持仓报告", "/etfr/etfr.html"}});
    }

    // The four labels are listed in the order that linkLabels() is expected to give them, not in
    // the order of their names.
    void guzhiPagesAndLinks() {
        checkPagesAndLinks<Guzhi>("/Page/Gzflash.html",
                                  {{"Label1", "全球股指[FLASH]", "/Page/Gzflash.html"},
                                   {"Label4", "全球股指[文字版]", "/global/default.html"},
                                   {"Label2", "全球股市实时直播", "/broadcast/live_txt.aspx?ClassID=21"},
                                   {"Label3", "上海黄金交易所行情", "/CmbWebPubInfo/Gold/SGEXHQ.aspx"}});
    }

    // Timer1 fits the browser to the window every 100 ms, which is why each size check below waits
    // up to 300 ms.
    void browserFollowsTheWindowSize() {
        Zixun* w = windows::show<Zixun>();
        QCOMPARE(w->Timer1->interval(), 100);
        // Outer size less 100 twips across and 1250 down, at 0, 750 twips; never below nothing.
        const auto fitted = [w] {
            const QRect outer = w->frameGeometry();
            return QRect(0, 50, qMax(0, twips::toPx(twips::fromPx(outer.width()) - 100)),
                         qMax(0, twips::toPx(twips::fromPx(outer.height()) - 1250)));
        };
        w->resize(700, 500);
        QTRY_COMPARE_WITH_TIMEOUT(w->WebBrowser1->geometry(), fitted(), 300);
        // A 700-pixel frame less 100 twips leaves at least 693 pixels only while 100 twips comes
        // to no more than seven pixels.
        QVERIFY(w->WebBrowser1->width() >= 693);
        // A 60-pixel window is less than 1250 twips high, so the height would go below zero and is
        // clamped to 0.
        w->resize(1, 60);
        QTRY_COMPARE_WITH_TIMEOUT(w->WebBrowser1->geometry(), fitted(), 300);
        QCOMPARE(w->WebBrowser1->height(), 0);
        w->resize(700, 500);
        QTRY_COMPARE_WITH_TIMEOUT(w->WebBrowser1->geometry(), fitted(), 300);
        // Size fitted for the 700 × 500 window, kept to check the minimised window against it.
        const QSize kept = w->WebBrowser1->size();
        // Minimised: the last fitted size stays until the window is restored.
        w->setWindowState(Qt::WindowMinimized);
        w->resize(800, 600);
        QTest::qWait(300);
        QCOMPARE(w->WebBrowser1->size(), kept);
        w->setWindowState(Qt::WindowNoState);
        QTRY_COMPARE_WITH_TIMEOUT(w->WebBrowser1->geometry(), fitted(), 300);
        // The margin is fixed in twips, so a window 100 pixels wider than the one kept gives a
        // browser exactly 100 pixels wider.
        QCOMPARE(w->WebBrowser1->width(), kept.width() + 100);
    }

    // A lit label takes the palette's Highlight colour and a plain one its ButtonText colour.
    void linkHighlight() {
        Guzhi* w = windows::show<Guzhi>();
        const QColor lit = w->palette().color(QPalette::Highlight);
        const QColor plain = w->palette().color(QPalette::ButtonText);
        const auto colour = [w](const char* name) {
            return w->linkLabel(QLatin1String(name))->palette().color(QPalette::WindowText);
        };
        for (LinkLabel* l : w->linkLabels())
            QCOMPARE(l->palette().color(QPalette::WindowText), plain);
        // moveOver sends a synthetic mouse move straight to the widget, so the real cursor never
        // moves.
        moveOver(w->linkLabel(QStringLiteral("Label4")));
        QCOMPARE(colour("Label4"), lit);
        // Leaving into the browser or onto another label keeps it lit.
        moveOver(w->WebBrowser1);
        moveOver(w->linkLabel(QStringLiteral("Label3")));
        QCOMPARE(colour("Label4"), lit);
        QCOMPARE(colour("Label3"), lit);
        QCOMPARE(colour("Label1"), plain);
        // The window's own surface restores them all.
        moveOver(w, QPoint(3, 3));
        for (LinkLabel* l : w->linkLabels())
            QCOMPARE(l->palette().color(QPalette::WindowText), plain);
    }

    void pagesCannotReachLocalFiles() {
        // A random value can only reach the server's log by being read from the file.
        const QByteArray secret = "secret-" + QUuid::createUuid().toByteArray(QUuid::Id128);
        const QString file = m_dir.filePath(QStringLiteral("private.txt"));
        QVERIFY(writeFile(file, secret));
        // Both windows share the InfoBrowser base, so one loop checks each of them.
        for (InfoBrowser* w :
             std::initializer_list<InfoBrowser*>{windows::show<Zixun>(), windows::show<Guzhi>()}) {
            // Clearing the log first ties the reports below to this window's probe.
            m_server.control(QStringLiteral("clearlog=1"));
            // The probe page gets the file's path in its query and reports each attempt to read it
            // back to the server as a /probe/report request.
            const QUrl probe(m_server.url(QStringLiteral("/probe/localfile.html?file=") + file));
            w->WebBrowser1->load(probe);
            // The location report is the signal to go on; the short wait then lets the other
            // reports reach the log.
            QTRY_VERIFY_WITH_TIMEOUT(m_server.log().contains(QLatin1String("what=location")), 30000);
            QTest::qWait(300);
            const QString log = m_server.log();
            QVERIFY2(!log.contains(QString::fromLatin1(secret)), qPrintable(log));
            // Both fetch and xhr must report, with nothing after got=, so neither way returned the
            // file's content.
            for (const char* what : {"fetch", "xhr"})
                QVERIFY2(log.contains(QStringLiteral("/probe/report?what=%1&got= ").arg(QLatin1String(what))),
                         qPrintable(log));
            // The link to the file led nowhere: the page is still the one served.
            QVERIFY2(log.contains(QLatin1String("what=location&got=http")), qPrintable(log));
            // The browser itself still shows an http page, not the file.
            QCOMPARE(w->WebBrowser1->url().scheme(), QStringLiteral("http"));
        }
    }

    void cleanupTestCase() {
        // QPointer turns null when its window is destroyed; only windows that are already loaded
        // are tracked.
        QPointer<Zixun> zixun = windows::isLoaded<Zixun>() ? windows::get<Zixun>() : nullptr;
        QPointer<Guzhi> guzhi = windows::isLoaded<Guzhi>() ? windows::get<Guzhi>() : nullptr;
        windows::unload<Zixun>();
        windows::unload<Guzhi>();
        // The windows are destroyed later than unload returns, so the check waits for both
        // pointers to turn null.
        QTRY_VERIFY(!zixun && !guzhi);
        // A closed window frees its page: no render process stays behind.
        VARNELO_VERIFY_BROWSER_GONE();
    }

private:
    // Opens window T, checks its title, the topmost flag and its first page, clicks each link
    // label twice, then closes and reopens it to see the first page again.
    template <class T> void checkPagesAndLinks(const char* first, const QList<LinkCase>& links) {
        m_server.control(QStringLiteral("clearlog=1"));
        // Starting at -1 shows that opening the window itself sets the flag to 0.
        Pubstr::topmostAllowed = -1;
        T* w = windows::show<T>();
        QCOMPARE(w->windowTitle(), QStringLiteral("股指期货"));
        QTRY_COMPARE(Pubstr::topmostAllowed, int16_t(0));
        QSignalSpy loaded(w->WebBrowser1, &BrowserView::loadFinished);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
        QVERIFY(loaded.last().at(0).toBool());
        // Only the first page may be requested; favicons are filtered out by pageRequests.
        QCOMPARE(pageRequests(), QStringList{QLatin1String(first)});
        QCOMPARE(w->linkLabels().size(), links.size());
        for (const LinkCase& c : links) {
            LinkLabel* label = w->linkLabel(QLatin1String(c.label));
            QVERIFY2(label, c.label);
            QCOMPARE(label->text(), QString::fromUtf8(c.caption));
            // Plain text stops a caption from being read as rich text.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            // Twice: the label of the page shown loads it again.
            for (int round = 0; round < 2; ++round) {
                m_server.control(QStringLiteral("clearlog=1"));
                loaded.clear();
                QTest::mouseClick(label, Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
                QVERIFY(loaded.last().at(0).toBool());
                QCOMPARE(pageRequests(), QStringList{QLatin1String(c.request)});
            }
        }
        // Closing destroys the window; the next opening shows the first page again.
        QPointer<T> old(w);
        w->close();
        // Closing puts the flag back to -1 at once, before the window is destroyed.
        QCOMPARE(Pubstr::topmostAllowed, int16_t(-1));
        QTRY_VERIFY(!old);
        m_server.control(QStringLiteral("clearlog=1"));
        T* again = windows::show<T>();
        QSignalSpy reloaded(again->WebBrowser1, &BrowserView::loadFinished);
        QTRY_VERIFY_WITH_TIMEOUT(!reloaded.isEmpty(), 30000);
        QCOMPARE(pageRequests(), QStringList{QLatin1String(first)});
    }

    // The page requests of the log (favicons and the control page left out).
    QStringList pageRequests() const {
        QStringList out;
        for (const QString& line : m_server.logLines()) {
            // The second space-separated field of a log line is taken as the request target, path
            // and query.
            const QString target = line.section(u' ', 1, 1);
            if (!target.startsWith(QLatin1String("/favicon"))) out.append(target);
        }
        return out;
    }

    // Sends a move with no buttons at a point inside the widget, both in its own coordinates and
    // mapped to the screen.
    static void moveOver(QWidget* w, QPoint at = {3, 3}) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

    // Runs for the whole test case; its log is the only record of the windows' requests.
    DataServer m_server;
    // Serves as the app path, holding hosts.ini and the private file of the local-file test.
    QTemporaryDir m_dir;
};

// VARNELO_WEBENGINE_TEST_MAIN starts the test application for these tests and runs the test
// functions.
VARNELO_WEBENGINE_TEST_MAIN(TstInfoBrowser)
#include "tst_infobrowser.moc"

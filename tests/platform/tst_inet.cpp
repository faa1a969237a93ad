// The HTTP transfer control against the data server on loopback.

#include "platform/CurlEasy.h"
#include "platform/Download.h"
#include "platform/Inet.h"
#include "platform/XmlHttp.h"
#include "tests/support/DataServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The proxy account is handed to the data server at start as "user:password". The password itself
// holds a colon, so the credentials carry the separator inside a value.
const QString proxyUser = QStringLiteral("varnelo");
const QString proxyPassword = QStringLiteral("s3cr:et");

// Records every state a control reports.
struct StateLog {
    // States in the order the control emitted them; tests clear it between fetches or inspect only
    // its end.
    QList<int> states;
    explicit StateLog(Inet& inet) {
        QObject::connect(&inet, &Inet::StateChanged, &inet, [this](int state) { states.append(state); });
    }
};

} // namespace

class TstInet : public QObject {
    Q_OBJECT

    std::unique_ptr<DataServer> m_server;

    // Empty when the server has logged nothing yet; otherwise the newest line, i.e. the fetch just
    // made.
    QString lastLogLine() const {
        const QStringList lines = m_server->logLines();
        return lines.isEmpty() ? QString() : lines.last();
    }

private Q_SLOTS:
    void initTestCase() {
        // The system's default access would send loopback fetches to a proxy named in the environment.
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
        // With --proxy the data server also answers as an HTTP proxy that asks for the account
        // above.
        m_server = std::make_unique<DataServer>(
            QStringList{QStringLiteral("--proxy"), proxyUser + u':' + proxyPassword});
        QVERIFY2(m_server->isRunning(), "the data server did not start");
    }

    // QtTest runs init before every test function and every data row, so a mode or delay set by
    // one case never reaches the next.
    void init() { QVERIFY(m_server->control(QStringLiteral("reset=1"))); }

    // control is sent to the server before the fetch, and an empty one keeps the defaults. whole
    // picks an exact match or a contains check, and status is the HTTP code lastStatus must
    // report.
    void replies_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("status");

        const QString ver = QStringLiteral("/verinfo/ver.inf");
        QTest::newRow("version") << QString() << ver << "6" << true << 200;
        // "版本7" in UTF-8 on the control page; the server sends it in GBK.
        QTest::newRow("GBK text") << "version=%E7%89%88%E6%9C%AC7" << ver << "版本7" << true << 200;
        QTest::newRow("count page") << QString() << "/Count/V16test.html?ver=20091221"
                                    << "<html>" << false << 200;
        // A one-second delay stays within the five-second RequestTimeout that replies sets.
        QTest::newRow("slow within time-out") << "delay=1" << ver << "6" << true << 200;
        QTest::newRow("error page") << "mode=error" << ver << "找不到" << false << 404;
        QTest::newRow("unknown path") << QString() << "/nothing/here.txt"
                                      << "找不到" << false << 404;
        QTest::newRow("server error") << "mode=fail" << ver << "500" << false << 500;
        // An empty body with 200 is a success, compared exactly against the empty string.
        QTest::newRow("empty reply") << "mode=empty" << ver << "" << true << 200;
    }

    // Every HTTP answer is a success; 4xx/5xx pages come back as bodies.
    void replies() {
        QFETCH(QString, control);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QFETCH(bool, whole);
        QFETCH(int, status);
        if (!control.isEmpty()) QVERIFY(m_server->control(control));

        Inet inet;
        // RequestTimeout is in seconds: timeOut sets 1 and expects the failure after roughly 0.9
        // to 4 s.
        inet.RequestTimeout = 5;
        const QString body = inet.OpenURL(m_server->url(path));
        // lastError stays 0 even for 404 and 500; only lastStatus carries the code.
        QCOMPARE(inet.lastError(), 0);
        QCOMPARE(inet.lastStatus(), status);
        if (whole)
            QCOMPARE(body, expected);
        else
            QVERIFY2(body.contains(expected), qPrintable(body));
        QVERIFY(!inet.StillExecuting());
    }

    // Spaces become %20 and a valid escape is kept. A percent without two hex digits becomes %25,
    // so "100% x%4" goes out as "100%25%20x%254". Non-ASCII is sent as UTF-8 escapes, and "|"
    // becomes %7C.
    void queryIsEncoded_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("onWire");
        QTest::newRow("date-time") << "?2026-12-14 10:00:00"
                                   << "?2026-12-14%2010:00:00";
        QTest::newRow("escape kept") << "?a%20b c"
                                     << "?a%20b%20c";
        QTest::newRow("lone percent") << "?100% x%4"
                                      << "?100%25%20x%254";
        QTest::newRow("non-ASCII") << "?n=金|x"
                                   << "?n=%E9%87%91%7Cx";
    }

    void queryIsEncoded() {
        QFETCH(QString, query);
        QFETCH(QString, onWire);
        Inet inet;
        QCOMPARE(inet.OpenURL(m_server->url(QStringLiteral("/verinfo/ver.inf")) + query),
                 QStringLiteral("6"));
        QCOMPARE(inet.lastError(), 0);
        // A direct fetch is logged as the target followed by "via=direct proxy-auth=none".
        QCOMPARE(lastLogLine(), "GET /verinfo/ver.inf" + onWire + " via=direct proxy-auth=none");
    }

    void timeOut() {
        // In this mode the server never answers, so only the one-second RequestTimeout ends the
        // fetch.
        QVERIFY(m_server->control(QStringLiteral("mode=timeout")));
        Inet inet;
        StateLog log(inet);
        inet.RequestTimeout = 1;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(inet.OpenURL(m_server->url(QStringLiteral("/verinfo/ver.inf"))).isEmpty());
        QCOMPARE(inet.lastError(), Inet::ErrTimeout);
        // Every failure brings a readable text with its code.
        QVERIFY(!inet.lastErrorText().isEmpty());
        QVERIFY2(clock.elapsed() >= 900 && clock.elapsed() < 4000,
                 qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(log.states.last(), Inet::StateError);
        // A timed-out fetch ends in StateError and never reports a completed response.
        QVERIFY(!log.states.contains(Inet::StateResponseCompleted));
    }

    // A body that never ends is dropped once it is too long, well before the time-out, by the
    // transfer control and by the synchronous transfers (chart images, the SMS relay).
    void endlessBody() {
        QVERIFY(m_server->control(QStringLiteral("mode=endless")));
        const QString url = m_server->url(QStringLiteral("/verinfo/ver.inf"));
        Inet inet;
        StateLog log(inet);
        // The sixty-second time-out is far beyond the test's run, so the failure must come from
        // the length limit.
        inet.RequestTimeout = 60;
        QVERIFY(inet.OpenURLBytes(url).isEmpty());
        QCOMPARE(inet.lastError(), Inet::ErrRequestFailed);
        QCOMPARE(log.states.last(), Inet::StateError);

        CurlEasy curl;
        QByteArray body;
        const QByteArray target = url.toUtf8();
        curl_easy_setopt(curl.handle(), CURLOPT_URL, target.constData());
        // An empty proxy string makes libcurl connect directly, ignoring any proxy environment
        // setting.
        curl_easy_setopt(curl.handle(), CURLOPT_PROXY, "");
        curl_easy_setopt(curl.handle(), CURLOPT_WRITEFUNCTION, &CurlEasy::appendTo);
        curl_easy_setopt(curl.handle(), CURLOPT_WRITEDATA, &body);
        // appendTo refuses data past CurlEasy::maxBody, which libcurl reports as
        // CURLE_WRITE_ERROR, and the buffer never grows past that limit.
        QCOMPARE(curl.perform(), CURLE_WRITE_ERROR);
        QVERIFY(body.size() <= CurlEasy::maxBody);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("chart.png"));
        QVERIFY(!download::toFile(url, file));
        // A failed download leaves no partial file behind.
        QVERIFY(!QFile::exists(file));
        const xmlhttp::Reply reply = xmlhttp::postForm(url, "a=1");
        QVERIFY(!reply.answered);
        QVERIFY(reply.body.isEmpty());

        // The control is fit for the next fetch.
        QVERIFY(m_server->control(QStringLiteral("mode=normal")));
        // The same control that failed on the endless body fetches normally afterwards.
        QCOMPARE(inet.OpenURL(url), QStringLiteral("6"));
    }

    void failures_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("accessType");
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<int>("error");

        // The port is taken by listening and then released, so connecting to it is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString closedUrl =
            QStringLiteral("http://127.0.0.1:%1/verinfo/ver.inf").arg(closed.serverPort());
        closed.close();

        QTest::newRow("refused") << closedUrl << Inet::AccessDirect << QString() << Inet::ErrConnectFailed;
        // Names under the .invalid top-level domain never resolve.
        QTest::newRow("host not found") << "http://varnelo-data.invalid/verinfo/ver.inf" << Inet::AccessDirect
                                        << QString() << Inet::ErrHostNotFound;
        // A file URL is refused as a bad URL before anything is read.
        QTest::newRow("not http") << "file:///etc/passwd" << Inet::AccessDirect << QString()
                                  << Inet::ErrBadUrl;
        // A proxy rule whose address and port are empty is applied as it is and fails.
        QTest::newRow("empty proxy") << m_server->url(QStringLiteral("/verinfo/ver.inf"))
                                     << Inet::AccessNamedProxy << ":" << -1;
    }

    void failures() {
        QFETCH(QString, url);
        QFETCH(int, accessType);
        QFETCH(QString, proxy);
        QFETCH(int, error);
        Inet inet;
        StateLog log(inet);
        inet.RequestTimeout = 10;
        inet.AccessType = accessType;
        inet.Proxy = proxy;
        QVERIFY(inet.OpenURL(url).isEmpty());
        if (error >= 0) QCOMPARE(inet.lastError(), error);
        QVERIFY(inet.lastError() != 0);
        QVERIFY(inet.lastError() != Inet::ErrTimeout);
        // No HTTP answer ever arrived, so the status stays 0.
        QCOMPARE(inet.lastStatus(), 0);
        QCOMPARE(log.states.last(), Inet::StateError);
    }

    void proxy_data() {
        QTest::addColumn<int>("accessType");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logged");

        // With the right account the proxy passes the fetch through. A wrong or missing password
        // gets a 407 page as the body, still with lastError 0. Direct access ignores both the
        // proxy and the account.
        QTest::newRow("right account") << Inet::AccessNamedProxy << proxyUser << proxyPassword << "6" << 200
                                       << "via=proxy proxy-auth=ok";
        QTest::newRow("wrong password") << Inet::AccessNamedProxy << proxyUser << "wrong"
                                        << "Proxy Authentication" << 407 << "via=proxy proxy-auth=bad";
        QTest::newRow("no account") << Inet::AccessNamedProxy << QString() << QString()
                                    << "Proxy Authentication" << 407 << "via=proxy proxy-auth=none";
        QTest::newRow("direct ignores the proxy")
            << Inet::AccessDirect << proxyUser << proxyPassword << "6" << 200 << "via=direct proxy-auth=none";
    }

    // Through the proxy the URL names a host nobody can resolve: only the proxy reaches the server.
    void proxy() {
        QFETCH(int, accessType);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        QFETCH(int, status);
        QFETCH(QString, logged);

        Inet inet;
        inet.RequestTimeout = 5;
        // The protocol is set explicitly on this control before the proxy fields are filled.
        inet.Protocol = Inet::ProtocolHttp;
        inet.AccessType = accessType;
        inet.Proxy = m_server->proxyHostPort();
        inet.UserName = user;
        inet.Password = password;
        const QString path = QStringLiteral("/verinfo/ver.inf?2026-12-14 10:00:00");
        const QString url =
            accessType == Inet::AccessNamedProxy ? "http://varnelo-data.invalid" + path : m_server->url(path);
        const QString body = inet.OpenURL(url);
        QCOMPARE(inet.lastError(), 0);
        QCOMPARE(inet.lastStatus(), status);
        QVERIFY2(body.contains(expected), qPrintable(body));
        QVERIFY2(lastLogLine().endsWith(logged), qPrintable(lastLogLine()));
        // The space in the date-time query is escaped through the proxy too.
        QVERIFY(lastLogLine().contains(QStringLiteral("?2026-12-14%2010:00:00")));
    }

    void cancelFromTimer() {
        // The server holds the reply for 3 s and the cancel comes at 300 ms. The elapsed-time
        // check shows that OpenURL returns soon after Cancel instead of waiting for the reply.
        QVERIFY(m_server->control(QStringLiteral("delay=3")));
        Inet inet;
        StateLog log(inet);
        bool executingInTimer = false;
        // The timer fires inside OpenURL's own event loop, which is why StillExecuting reads true
        // there.
        QTimer::singleShot(300, &inet, [&] {
            executingInTimer = inet.StillExecuting();
            inet.Cancel();
        });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(inet.OpenURL(m_server->url(QStringLiteral("/verinfo/ver.inf"))).isEmpty());
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(executingInTimer);
        QVERIFY(!inet.StillExecuting());
        QCOMPARE(inet.lastError(), Inet::ErrCancelled);
        // A cancelled fetch ends with ErrCancelled and is not reported as StateError.
        QVERIFY(!log.states.contains(Inet::StateError));

        // The control serves the next fetch as usual.
        QVERIFY(m_server->control(QStringLiteral("delay=0")));
        QCOMPARE(inet.OpenURL(m_server->url(QStringLiteral("/verinfo/ver.inf"))), QStringLiteral("6"));
        QCOMPARE(inet.lastError(), 0);
    }

    // The feed's case: its price control is cancelled by a timer that runs while the instrument
    // control's fetch (started from another timer) holds the event loop. The cancelled fetch must
    // not complete behind the caller's back once its reply arrives.
    void cancelWhileAnotherControlWaits() {
        // Timeline: price starts at 0 and its reply takes 1 s; info starts at 100 ms inside
        // price's loop and takes 2 s; price is cancelled at 300 ms. Price's reply arrives while
        // info's nested call still waits, and price.OpenURL can return only after that nested call
        // returns, so infoBody is set by then.
        QVERIFY(m_server->control(QStringLiteral("delay=1&path=/verinfo/ver.inf")));
        QVERIFY(m_server->control(QStringLiteral("delay=2&path=/Count/V16test.html")));
        Inet price;
        Inet info;
        QString infoBody;
        QTimer::singleShot(100, &info, [&] {
            infoBody = info.OpenURL(m_server->url(QStringLiteral("/Count/V16test.html")));
        });
        QTimer::singleShot(300, &price, [&] { price.Cancel(); });
        QVERIFY(price.OpenURL(m_server->url(QStringLiteral("/verinfo/ver.inf"))).isEmpty());
        QCOMPARE(price.lastError(), Inet::ErrCancelled);
        QVERIFY(infoBody.contains(QStringLiteral("<html>")));
        QCOMPARE(info.lastError(), 0);
    }

    // While one control waits for a slow reply, timers tick, a second control fetches and a
    // second fetch on the busy control is refused without disturbing the first.
    void eventsRunDuringFetch() {
        // The slow reply takes 1 s. At least ten ticks of the 50 ms ticker prove the event loop
        // kept running during the fetch.
        QVERIFY(m_server->control(QStringLiteral("delay=1&path=/verinfo/ver.inf")));
        Inet slow;
        Inet quick;
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++ticks; });
        ticker.start(50);

        QString quickBody;
        int reentrantError = 0;
        QString reentrantBody = QStringLiteral("unset");
        QTimer::singleShot(200, &slow, [&] {
            quickBody = quick.OpenURL(m_server->url(QStringLiteral("/Count/V16test.html?ver=20091221")));
            // The second fetch on the busy control returns at once, empty and with
            // ErrStillExecuting, and the first fetch still yields "6".
            reentrantBody = slow.OpenURL(m_server->url(QStringLiteral("/verinfo/ver.inf")));
            reentrantError = slow.lastError();
        });

        QCOMPARE(slow.OpenURL(m_server->url(QStringLiteral("/verinfo/ver.inf"))), QStringLiteral("6"));
        QCOMPARE(slow.lastError(), 0);
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        QVERIFY(quickBody.contains(QStringLiteral("<html>")));
        QCOMPARE(quick.lastError(), 0);
        QVERIFY(reentrantBody.isEmpty());
        QCOMPARE(reentrantError, Inet::ErrStillExecuting);
    }

    void statesOnSuccess() {
        Inet inet;
        StateLog log(inet);
        // Every successful fetch, the second one included, must report exactly this sequence of
        // states.
        const QList<int> full{1, 2, 3, 4, 5, 6, 7, 8, 12};
        for (int round = 0; round < 2; ++round) { // the second one may reuse the connection
            log.states.clear();
            QCOMPARE(inet.OpenURL(m_server->url(QStringLiteral("/verinfo/ver.inf"))), QStringLiteral("6"));
            QCOMPARE(log.states, full);
        }
    }

    // A window unloaded from a timer destroys its controls while their fetch waits.
    void destroyedDuringFetch() {
        // The reply takes 2 s and the control is deleted at 200 ms from inside its own wait.
        // OpenURL must come back empty with the object already gone, well before the reply.
        QVERIFY(m_server->control(QStringLiteral("delay=2")));
        auto* inet = new Inet;
        QPointer<Inet> watch(inet);
        QTimer::singleShot(200, [inet] { inet->deleteLater(); });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(inet->OpenURL(m_server->url(QStringLiteral("/verinfo/ver.inf"))).isEmpty());
        QVERIFY(watch.isNull());
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TstInet)
#include "tst_inet.moc"

// The start-up roads against the data server: the version reply decides
// between the updater, the bar with the feed and the bar without it.

#include "../support/DataServer.h"
#include "../support/Files.h"
#include "feed/GetData.h"
#include "platform/Inet.h"
#include "runtime/Pubstr.h"
#include "shell/CountIP.h"
#include "shell/Floater.h"
#include "shell/StartUI.h"
#include "shell/clsIniOp.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
QString iniValue(const QString& folder, const char* section, const char* key) {
    clsIniOp ini;
    ini.setInipath(folder + QStringLiteral("/OptionSet.ini"));
    return ini.Getstr(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
}
} // namespace

class TstStartup : public QObject {
    Q_OBJECT
    DataServer m_server;
    // Holds the XDG runtime and config directories for the whole run.
    QTemporaryDir m_runtime;
    // Recreated for each test, so every test gets an empty program folder and no settings carry
    // over from the test before.
    std::unique_ptr<QTemporaryDir> m_folder;

    // Loads the splash as the program's start does and waits for the bar.
    StartUI* start(int requestTimeout = 20) {
        StartUI* splash = windows::get<StartUI>();
        // Set before show(). replies passes 2 so that the server's time-out mode ends quickly.
        splash->Inet1->RequestTimeout = requestTimeout;
        splash->show();
        return splash;
    }

    // Allows up to 15000 ms for the bar to load.
    void waitForBar() { QTRY_VERIFY_WITH_TIMEOUT(windows::isLoaded<Floater>(), 15000); }

    // After the check the splash is loaded again, hidden, to answer later starts.
    void expectHiddenSplash() {
        // Each condition is waited for, because the reload happens after the bar appears. Timer1
        // must be stopped as well as the window hidden.
        QTRY_VERIFY(windows::isLoaded<StartUI>());
        QTRY_VERIFY(!windows::get<StartUI>()->isVisible());
        QTRY_VERIFY(!windows::get<StartUI>()->Timer1->isActive());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.isRunning());
        // With the XDG runtime and config locations inside a temporary directory, anything the
        // program places there stays out of the user's own directories.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", m_runtime.filePath(QStringLiteral("config")).toLocal8Bit());
    }

    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        Pubstr::setAppPath(m_folder->path());
        // hosts.ini sends the program's data requests to the test server's host and port.
        writeFile(m_folder->filePath(QStringLiteral("hosts.ini")),
                  "[Hosts]\r\nDataHost=" + m_server.hostPort().toUtf8() + "\r\n");
        // Each test starts with the server answering version 6, with no delay. classifiesReplies
        // treats 6 as the program's current version.
        m_server.control(QStringLiteral("version=6&mode=normal&delay=0"));
    }

    void cleanup() {
        // Every window a test may have loaded is unloaded, so the next test starts clean. The wait
        // lets queued events run first.
        if (windows::isLoaded<Floater>()) windows::unload<Floater>();
        windows::unload<StartUI>();
        windows::unload<GetData>();
        windows::unload<CountIP>();
        QTest::qWait(50);
    }

    void currentVersionShowsTheBarWithTheFeed() {
        start();
        waitForBar();
        // These tests take a loaded GetData as the sign that the feed started.
        QVERIFY(windows::isLoaded<GetData>());
        Floater* bar = windows::get<Floater>();
        QVERIFY(bar->isVisible());
        QVERIFY(!bar->ErrInfo->isVisible());
        // Stored position 800, 800 twips.
        QCOMPARE(bar->pos(), QPoint(53, 53));
        expectHiddenSplash();
        // The start also sends a count request carrying the program's version, and CountIP is no
        // longer loaded afterwards.
        QTRY_VERIFY(m_server.log().contains(QStringLiteral("GET /Count/V16test.html?ver=20091221")));
        QTRY_VERIFY(!windows::isLoaded<CountIP>());
    }

    // The splash decodes its picture when it paints; the hidden splash that stays keeps none.
    void splashPaintsItsPicture() {
        const QImage picture(QStringLiteral(":/design/splash.png"));
        QVERIFY(!picture.isNull());
        StartUI* splash = start();
        const QImage shown = splash->grab().toImage();
        // Three sample points, near two corners and at the top middle, must match the resource
        // image exactly.
        for (const QPoint at :
             {QPoint(2, 2), QPoint(splash->width() / 2, 40), QPoint(splash->width() - 3, 3)})
            QCOMPARE(shown.pixelColor(at), picture.pixelColor(at));
        waitForBar();
        expectHiddenSplash();
    }

    void skipOnceFlagTakesTheNormalRoad() {
        // qidong=1 with a newer version 7 on the server still leads to the bar and the feed. The
        // start then resets qidong to 0, so the flag lasts for one start.
        writeFile(m_folder->filePath(QStringLiteral("OptionSet.ini")), "[System]\r\nqidong=1\r\n");
        m_server.control(QStringLiteral("version=7"));
        start();
        waitForBar();
        QVERIFY(windows::isLoaded<GetData>());
        QCOMPARE(iniValue(m_folder->path(), "System", "qidong"), QStringLiteral("0"));
        expectHiddenSplash();
    }

    void replies_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("feed");
        QTest::addColumn<bool>("errLine");
        QTest::addColumn<QString>("caption");
        // Captions written after the bar has shown land on the hidden splash.
        QTest::newRow("time-out") << "mode=timeout" << false << false << "";
        QTest::newRow("error word") << "mode=error" << false << false << "无法连接服务器.";
        QTest::newRow("empty reply") << "mode=empty" << true << true << "";
        QTest::newRow("server error page") << "mode=fail" << false << false << ""; // its page holds "head"
        // 6.4 counts as current here, while classifiesReplies counts 6.6 as newer.
        QTest::newRow("6.4 counts as 6") << "version=6.4" << true << false << "";
    }
    void replies() {
        QFETCH(QString, control);
        QFETCH(bool, feed);
        QFETCH(bool, errLine);
        QFETCH(QString, caption);
        QVERIFY(m_server.control(control));
        // A request timeout of 2 keeps the time-out row short.
        start(2);
        waitForBar();
        QCOMPARE(windows::isLoaded<GetData>(), feed);
        Floater* bar = windows::get<Floater>();
        QCOMPARE(bar->ErrInfo->isVisible(), errLine);
        if (errLine) QCOMPARE(bar->ErrInfo->text(), QStringLiteral("无法连接到互联网,请确认联网后等待数据"));
        expectHiddenSplash();
        if (!caption.isEmpty()) QCOMPARE(windows::get<StartUI>()->Loadtext->text(), caption);
    }

    void refusedConnectionStillStartsTheFeed() {
        // Port 1 on the local host refuses the connection, an error other than a time-out, and the
        // feed still starts.
        writeFile(m_folder->filePath(QStringLiteral("hosts.ini")), "[Hosts]\r\nDataHost=127.0.0.1:1\r\n");
        start();
        waitForBar();
        QVERIFY(windows::isLoaded<GetData>());
    }

    void unloadSavesThePosition() {
        start();
        waitForBar();
        Floater* bar = windows::get<Floater>();
        // At 15 twips a pixel, -272 and 123 become -4080 and 1845 in the saved file. The negative
        // x is stored as it is.
        bar->move(-272, 123); // docked at the left edge
        QVERIFY(windows::unload<Floater>());
        QCOMPARE(iniValue(m_folder->path(), "Position", "mainx"), QStringLiteral("-4080"));
        QCOMPARE(iniValue(m_folder->path(), "Position", "mainy"), QStringLiteral("1845"));
        // Unloading the bar unloads the feed and the splash as well.
        QVERIFY(!windows::isLoaded<GetData>());
        QVERIFY(!windows::isLoaded<StartUI>());
    }

    void classifiesReplies_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("expected");
        // Each row passes an error code and a reply body to classifyVersionReply, with 6 as the
        // current version.
        QTest::newRow("six") << 0 << "6" << int(VersionReply::Current);
        QTest::newRow("six, CR LF") << 0 << "6\r\n" << int(VersionReply::Current);
        QTest::newRow("six, LF") << 0 << "6\n" << int(VersionReply::Current);
        QTest::newRow("seven, CR LF") << 0 << "7\r\n" << int(VersionReply::Newer);
        // A trailing CR LF or LF still counts as 6, but a second line after it makes the reply
        // newer.
        QTest::newRow("two lines") << 0 << "6\r\n5" << int(VersionReply::Newer);
        QTest::newRow("6.6 is newer") << 0 << "6.6" << int(VersionReply::Newer);
        // head is matched in lower case only: the upper-case page counts as a newer version and
        // the lower-case one as the error word.
        QTest::newRow("page without head")
            << 0 << "<html><HEAD></HEAD>hello</html>" << int(VersionReply::Newer);
        QTest::newRow("page with head") << 0 << "<html><head></head></html>" << int(VersionReply::ErrorWord);
        // 40000 does not fit in 16 bits yet still counts as newer, so it does not wrap round to a
        // value at or below 6.
        QTest::newRow("beyond 16 bits") << 0 << "40000" << int(VersionReply::Newer);
        QTest::newRow("empty") << 0 << "" << int(VersionReply::Empty);
        // Here the error code alone decides, and a time-out is told apart from a refused
        // connection.
        QTest::newRow("time-out") << int(Inet::ErrTimeout) << "" << int(VersionReply::TimedOut);
        QTest::newRow("refused") << int(Inet::ErrConnectFailed) << "" << int(VersionReply::OtherError);
    }
    void classifiesReplies() {
        QFETCH(int, error);
        QFETCH(QString, body);
        QFETCH(int, expected);
        QCOMPARE(int(classifyVersionReply(error, body, 6)), expected);
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"

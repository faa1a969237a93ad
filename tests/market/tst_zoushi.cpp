// The chart-image window against the data server, run from a scratch working
// folder: the first chart after a second, every button and period label, a
// fetch that fails or gives no picture, the links, and the close.

#include "market/LinkLabel.h"
#include "market/Zoushi.h"
#include "runtime/Pubstr.h"
#include "tests/support/DataServer.h"
#include "tests/support/Files.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TstZoushi : public QObject {
    Q_OBJECT
public Q_SLOTS:
    // Installed as the http handler in initTestCase, which looks it up by name, so it must stay a
    // slot with this signature. It records each URL instead of opening a browser.
    void openUrl(const QUrl& url) { m_opened << url.toString(); }

private Q_SLOTS:
    // hosts.ini points ChartImageHost at the local data server. ChartImageHome and HomePage are
    // the link targets checked later. A planted zoushitu.jpg and the entry list taken after
    // entering the working folder let the close test prove that the window leaves this folder
    // exactly as it found it.
    void initTestCase() {
        QVERIFY(m_server.isRunning());
        QVERIFY(m_app.isValid() && m_work.isValid());
        Pubstr::setAppPath(m_app.path());
        QVERIFY(
            writeFile(m_app.filePath(QStringLiteral("hosts.ini")),
                      "[Hosts]\r\nChartImageHost=" + m_server.hostPort().toUtf8() +
                          "\r\nChartImageHome=http://www.charts.test/\r\nHomePage=http://home.test/\r\n"));
        // The process runs in a folder that already holds a file of the old download's name.
        QVERIFY(writeFile(m_work.filePath(QStringLiteral("zoushitu.jpg")), "planted"));
        QVERIFY(QDir::setCurrent(m_work.path()));
        m_before = QDir(m_work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
    }

    // The log is cleared so only this window's fetches count. topmostAllowed is set to -1 first so
    // that the QTRY shows the window itself sets it to 0. Until Timer1 fires, the notice shows,
    // the image is empty and no request has been made. After that, the notice is gone, the timer
    // is stopped and exactly one time-stamped request for goldcny.gif exists. The 20 s limit
    // covers the timer and the fetch.
    void firstChartAfterOneSecond() {
        m_server.control(QStringLiteral("clearlog=1"));
        Pubstr::topmostAllowed = -1;
        Zoushi* w = windows::show<Zoushi>();
        QCOMPARE(w->windowTitle(), QStringLiteral("图表走势"));
        QTRY_COMPARE(Pubstr::topmostAllowed, int16_t(0));
        QVERIFY(w->Label25->isVisible());
        QCOMPARE(w->Label25->text(), QStringLiteral("走势图载入中..."));
        QVERIFY(w->Image3->pixmap().isNull());
        QCOMPARE(periodRow(w), QStringLiteral("shown"));
        QCOMPARE(w->Timer1->interval(), 1000);
        QVERIFY(w->Timer1->isActive());
        QCOMPARE(w->Label19->text(), QStringLiteral("部分图表引用自charts.test"));
        QVERIFY(chartRequests().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!w->Label25->isVisible(), 20000);
        QVERIFY(!w->Timer1->isActive());
        const QStringList requests = chartRequests();
        QCOMPARE(requests.size(), 1);
        QVERIFY2(stamped(QStringLiteral("/cn/live_charts/goldcny.gif")).match(requests.first()).hasMatch(),
                 qPrintable(requests.first()));
        // The image widget takes the size of the loaded chart.
        QCOMPARE(w->Image3->size(), QSize(540, 330));
        QCOMPARE(w->Image3->pixmap().size(), QSize(540, 330));
        QVERIFY(w->Image3->isVisible());
    }

    // The steps run in this order on the window left open by the previous test. The requests are
    // read right after each click without waiting, so each click must finish its fetch before it
    // returns. Every chart has its own size, so the size shows which picture was loaded.
    void buttonsAndPeriodLabels() {
        // In order: each step fetches one chart and leaves the period row shown or hidden.
        struct Step {
            const char* control;
            const char* path;
            QSize size;
            bool rowShown;
        };
        const Step steps[] = {
            {"Command2", "/cn/live_charts/goldcn.gif", {536, 330}, true},
            {"Label24", "/cn/live_charts/goldcny.gif", {540, 330}, true}, // RMB gold also after Command2
            {"Label20", "/cn/tech_charts/au0365lf_ma_cn.gif", {560, 360}, true},
            {"Label21", "/cn/tech_charts/au0730lf_ma_cn.gif", {556, 360}, true},
            {"Label22", "/cn/tech_charts/au1825lf_ma_cn.gif", {552, 360}, true},
            {"Label23", "/cn/tech_charts/au3650lf_ma_cn.gif", {548, 360}, true},
            {"Command3", "/cn/live_charts/sohu_dollar.gif", {532, 330}, false},
            {"Command1", "/cn/live_charts/goldcny.gif", {540, 330}, true},
            {"Command4", "/cn/live_charts/sohu_oil.gif", {528, 330}, false},
            {"Command2", "/cn/live_charts/goldcn.gif", {536, 330}, true},
        };
        Zoushi* w = windows::get<Zoushi>();
        for (const Step& s : steps) {
            m_server.control(QStringLiteral("clearlog=1"));
            click(w, s.control);
            const QStringList requests = chartRequests();
            QVERIFY2(requests.size() == 1 &&
                         stamped(QLatin1String(s.path)).match(requests.first()).hasMatch(),
                     qPrintable(QLatin1String(s.control) + u' ' + requests.join(u',')));
            QCOMPARE(w->Image3->size(), s.size);
            QCOMPARE(periodRow(w), QString::fromLatin1(s.rowShown ? "shown" : "hidden"));
        }
    }

    void failedFetchKeepsThePicture_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("404 page") << "error";
        QTest::newRow("empty reply") << "empty";
        QTest::newRow("server error") << "fail";
    }
    // Rows run one after another against the same server. After a failed fetch the earlier picture
    // stays (same cacheKey and size), yet the period row follows the button anyway. The mode is
    // set back to normal at the end so that the next row and later tests fetch normally.
    void failedFetchKeepsThePicture() {
        QFETCH(QString, mode);
        Zoushi* w = windows::get<Zoushi>();
        click(w, "Command2");
        const qint64 shown = w->Image3->pixmap().cacheKey();
        QCOMPARE(w->Image3->size(), QSize(536, 330));
        QVERIFY(m_server.control(QStringLiteral("mode=%1&path=/cn/live_charts/sohu_oil.gif").arg(mode)));
        click(w, "Command4");
        QCOMPARE(w->Image3->pixmap().cacheKey(), shown);
        QCOMPARE(w->Image3->size(), QSize(536, 330));
        QCOMPARE(periodRow(w), QStringLiteral("hidden"));
        QVERIFY(m_server.control(QStringLiteral("mode=normal&path=/cn/live_charts/sohu_oil.gif")));
        click(w, "Command4");
        QCOMPARE(w->Image3->size(), QSize(528, 330));
    }

    // Label19 must open ChartImageHome and Label2 HomePage, in that order, through the recording
    // handler.
    void linksOpenTheHomePages() {
        Zoushi* w = windows::get<Zoushi>();
        m_opened.clear();
        QTest::mouseClick(w->Label19, Qt::LeftButton);
        QTest::mouseClick(w->Label2, Qt::LeftButton);
        QCOMPARE(m_opened, (QStringList{QStringLiteral("http://www.charts.test/"),
                                        QStringLiteral("http://home.test/")}));
    }

    // chartFile is the window's own download, which must exist outside the working folder.
    // Deletion may come after close returns, so the QPointer is polled until it is null. The file
    // and its folder must then be gone, and the working folder must match the snapshot. A reopened
    // window must start from the first state again, and unloading it must still leave the planted
    // file alone.
    void closeLeavesTheWorkingFolderAsItWas() {
        QPointer<Zoushi> w = windows::get<Zoushi>();
        const QString ownFile = w->chartFile();
        QVERIFY(QFile::exists(ownFile));
        QVERIFY(!ownFile.startsWith(m_work.path()));
        Pubstr::topmostAllowed = 0;
        w->close();
        QCOMPARE(Pubstr::topmostAllowed, int16_t(-1));
        QVERIFY(!windows::isLoaded<Zoushi>());
        QTRY_VERIFY(!w);
        QVERIFY(!QFile::exists(ownFile));
        QVERIFY(!QDir(QFileInfo(ownFile).path()).exists());
        QCOMPARE(QDir(m_work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 m_before);
        QCOMPARE(readFile(m_work.filePath(QStringLiteral("zoushitu.jpg"))), QByteArray("planted"));
        // The next opening starts again: notice shown, image empty, first chart after a second.
        Zoushi* again = windows::show<Zoushi>();
        QVERIFY(again->Label25->isVisible());
        QVERIFY(again->Image3->pixmap().isNull());
        QVERIFY(again->Timer1->isActive());
        windows::unload<Zoushi>();
        QCOMPARE(readFile(m_work.filePath(QStringLiteral("zoushitu.jpg"))), QByteArray("planted"));
    }

    // Removes the handler so QDesktopServices keeps no pointer to this object once it is
    // destroyed.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

private:
    // Matches the whole request: the given path, then a query "?YYYY-MM-DD%20hh:mm:ss" in which
    // the space is encoded as %20.
    static QRegularExpression stamped(const QString& path) {
        return QRegularExpression(u'^' + QRegularExpression::escape(path) +
                                  QStringLiteral(R"(\?\d{4}-\d\d-\d\d%20\d\d:\d\d:\d\d$)"));
    }
    // Keeps the second space-separated field of each "GET /cn/" log line, which is the path with
    // its query.
    QStringList chartRequests() const {
        QStringList out;
        for (const QString& line : m_server.logLines())
            if (line.startsWith(QLatin1String("GET /cn/"))) out.append(line.section(u' ', 1, 1));
        return out;
    }
    // "shown", "hidden", or "mixed" when the five period labels disagree.
    static QString periodRow(Zoushi* w) {
        // Counts how many of the five period labels are visible.
        int shown = 0;
        for (QWidget* l : {w->Label20, w->Label21, w->Label22, w->Label23, w->Label24})
            shown += l->isVisible() ? 1 : 0;
        return shown == 5   ? QStringLiteral("shown")
               : shown == 0 ? QStringLiteral("hidden")
                            : QStringLiteral("mixed");
    }
    // Finds the control by object name and fails the test if none has it.
    static void click(Zoushi* w, const char* name) {
        QWidget* control = w->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(control, name);
        QTest::mouseClick(control, Qt::LeftButton);
    }

    // m_app is the application path holding hosts.ini, m_work the working folder under test,
    // m_before its entries before any window opened, and m_opened the URLs recorded by openUrl.
    DataServer m_server;
    QTemporaryDir m_app;
    QTemporaryDir m_work;
    QStringList m_before;
    QStringList m_opened;
};

QTEST_MAIN(TstZoushi)
#include "tst_zoushi.moc"

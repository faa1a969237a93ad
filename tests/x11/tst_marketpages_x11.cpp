// The chart-image, information, index and market-watcher windows on a desktop
// with a window manager: each shows its first chart or page, the browsers fit
// the window's outer size with its real frame, a right click in a page opens
// no menu. With VARNELO_SHOTS set, a picture of each window goes there.

#include "market/Browser.h"
#include "market/Guzhi.h"
#include "market/Kanpan.h"
#include "market/Zixun.h"
#include "market/Zoushi.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "tests/support/DataServer.h"
#include "tests/support/Files.h"
#include "tests/support/RenderProcesses.h"
#include "tests/support/WebEngine.h"
#include "tests/support/Xdo.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>

class TstMarketPagesX11 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_server.isRunning());
        QVERIFY(m_dir.isValid());
        Pubstr::setAppPath(m_dir.path());
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("hosts.ini")),
                          m_server.hostsIni({"WebHost", "InfoHost", "EconHost", "NewsQuoteHost",
                                             "NewsLiveHost", "BankQuoteHost", "ChartImageHost"})));
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("OptionSet.ini")),
                          "[System]\r\nsoftlink=/opt/mt4/terminal\r\nlinknum=0\r\n"));
    }

    void chartImages() {
        Zoushi* w = windows::show<Zoushi>();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY_WITH_TIMEOUT(!w->Label25->isVisible(), 20000);
        QCOMPARE(w->Image3->size(), QSize(540, 330));
        shoot(w, "zoushi.png");
        windows::unload<Zoushi>();
    }

    void information() {
        Zixun* w = showAndLoad<Zixun>();
        QVERIFY(w);
        // The outer size counts the window manager's frame.
        const QRect outer = w->frameGeometry();
        QVERIFY(outer.height() > w->height());
        QTRY_COMPARE_WITH_TIMEOUT(w->WebBrowser1->size(),
                                  QSize(twips::toPx(twips::fromPx(outer.width()) - 100),
                                        twips::toPx(twips::fromPx(outer.height()) - 1250)),
                                  300);
        const QPoint inPage = w->WebBrowser1->mapToGlobal(QPoint(200, 150));
        xdo({QStringLiteral("mousemove"), QString::number(inPage.x()), QString::number(inPage.y()),
             QStringLiteral("click"), QStringLiteral("3")});
        QTest::qWait(300);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        shoot(w, "zixun.png");
        windows::unload<Zixun>();
    }

    void indices() {
        Guzhi* w = showAndLoad<Guzhi>();
        QVERIFY(w);
        shoot(w, "guzhi.png");
        windows::unload<Guzhi>();
    }

    void marketWatcher() {
        Kanpan* w = showAndLoad<Kanpan>();
        QVERIFY(w);
        const QRect outer = w->frameGeometry();
        QTRY_COMPARE_WITH_TIMEOUT(w->Frame2->width(), outer.width(), 500);
        QVERIFY(w->Command3->isVisible());
        shoot(w, "kanpan.png");
        windows::unload<Kanpan>();
    }

    void cleanupTestCase() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_COMPARE_WITH_TIMEOUT(renderProcessCount(), 0, 20000);
    }

private:
    template <class T> T* showAndLoad() {
        T* w = windows::get<T>();
        QSignalSpy loaded(w->WebBrowser1, &BrowserView::loadFinished);
        w->show();
        if (!QTest::qWaitForWindowExposed(w)) return nullptr;
        if (!loaded.wait(30000) && loaded.isEmpty()) return nullptr;
        return w;
    }

    static void shoot(QWidget* w, const char* name) {
        const QString shots = qEnvironmentVariable("VARNELO_SHOTS");
        if (shots.isEmpty()) return;
        w->move(10, 10);
        QTest::qWait(1500);
        const QRect frame = w->frameGeometry();
        w->screen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(shots + u'/' + QLatin1String(name));
    }

    DataServer m_server;
    QTemporaryDir m_dir;
};

VARNELO_WEBENGINE_TEST_MAIN(TstMarketPagesX11)
#include "tst_marketpages_x11.moc"

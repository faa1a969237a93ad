// The chart-image, information, index and market-watcher windows on a desktop
// with a window manager: each shows its first chart or page, the browsers fit
// the window's outer size with its real frame, the page is drawn inside the
// browser control by the browser program, a right click in a page opens no
// menu, and the browser program ends after the last page closed. With
// VARNELO_SHOTS set, a picture of each window goes there.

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
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <X11/Xlib.h>

namespace {

// The viewable windows of the screen's root with their places.
QList<QRect> viewableTopLevelRects() {
    QList<QRect> out;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return out;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return out;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
            out.append(QRect(a.x, a.y, a.width, a.height));
    }
    if (children) XFree(children);
    return out;
}

// Windows on the screen that no window manager frame holds: menus and other
// pop-ups of any program (the desktop's framed windows count once each).
int viewableTopLevels() {
    return int(viewableTopLevelRects().size());
}

// Pixels of the screen inside widget w darker than mid grey: text drawn there.
int inkedPixels(QWidget* w) {
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    const QImage shot = w->screen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
    int inked = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 128) ++inked;
    return inked;
}

} // namespace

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
        // The page is drawn inside the control, in our window.
        QCOMPARE(browserProgramCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(inkedPixels(w->WebBrowser1) > 200, 10000);
        // A right click in the page opens no menu, ours or the browser program's.
        const int before = viewableTopLevels();
        QVERIFY(before > 0);
        const QPoint inPage = w->WebBrowser1->mapToGlobal(QPoint(200, 150));
        xdo({QStringLiteral("mousemove"), QString::number(inPage.x()), QString::number(inPage.y()),
             QStringLiteral("click"), QStringLiteral("3")});
        QTest::qWait(800);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(viewableTopLevels(), before);
        shoot(w, "zixun.png");
        windows::unload<Zixun>();
    }

    // Keys typed after a click in a page reach the page; a click on one of
    // our own widgets takes them back.
    void keysGoWhereTheUserClicked() {
        Zixun* w = showAndLoad<Zixun>();
        QVERIFY(w);
        auto* ours = new QLineEdit(w);
        ours->setGeometry(300, 5, 120, 24);
        ours->show();
        const QString report = m_server.url(QStringLiteral("/probe/report?what=key&got="));
        const QString html =
            QStringLiteral("<input style='position:absolute;left:0;top:0;width:300px;height:60px' "
                           "oninput=\"new Image().src='%1'+encodeURIComponent(this.value)\">")
                .arg(report);
        QSignalSpy loaded(w->WebBrowser1, &BrowserView::loadFinished);
        w->WebBrowser1->load(QUrl(QStringLiteral("data:text/html;charset=utf-8,") +
                                  QString::fromLatin1(QUrl::toPercentEncoding(html))));
        QVERIFY(loaded.wait(30000));
        m_server.control(QStringLiteral("clearlog=1"));
        const auto clickAt = [](const QPoint& p) {
            xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
            QTest::qWait(400);
        };
        const auto type = [](const char* keys) {
            xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"),
                 QLatin1String(keys)});
        };
        clickAt(w->WebBrowser1->mapToGlobal(QPoint(100, 30)));
        type("gold");
        QTRY_VERIFY_WITH_TIMEOUT(m_server.log().contains(QLatin1String("what=key&got=gold")), 10000);
        clickAt(ours->mapToGlobal(QPoint(20, 12)));
        type("bar");
        QTRY_COMPARE(ours->text(), QStringLiteral("bar"));
        clickAt(w->WebBrowser1->mapToGlobal(QPoint(100, 30)));
        type("en");
        QTRY_VERIFY_WITH_TIMEOUT(m_server.log().contains(QLatin1String("what=key&got=golden")), 10000);
        QCOMPARE(ours->text(), QStringLiteral("bar"));
        QVERIFY(!m_server.log().contains(QLatin1String("got=goldb")));
        windows::unload<Zixun>();
    }

    // A select box's list opens under the box, also after the window moved.
    void popupsOpenWhereThePageIs() {
        Zixun* w = showAndLoad<Zixun>();
        QVERIFY(w);
        QSignalSpy loaded(w->WebBrowser1, &BrowserView::loadFinished);
        w->WebBrowser1->load(
            QUrl(QStringLiteral("data:text/html,<body style='margin:0'><select "
                                "style='position:absolute;left:60px;top:40px;font-size:20px'>"
                                "<option>first<option>second<option>third</select>")));
        QVERIFY(loaded.wait(30000));
        for (const QPoint& to : {QPoint(150, 120), QPoint(40, 60)}) {
            w->move(to);
            QTRY_COMPARE(w->pos(), to);
            QTest::qWait(500);
            const QList<QRect> before = viewableTopLevelRects();
            const QPoint box = w->WebBrowser1->mapToGlobal(QPoint(60, 40));
            xdo({QStringLiteral("mousemove"), QString::number(box.x() + 20), QString::number(box.y() + 10),
                 QStringLiteral("click"), QStringLiteral("1")});
            QRect list;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (const QRect& r : viewableTopLevelRects())
                        if (!before.contains(r)) list = r;
                    return list.isValid();
                }(),
                5000);
            QVERIFY2(qAbs(list.left() - box.x()) <= 12 && list.top() >= box.y() + 10 &&
                         list.top() <= box.y() + 60,
                     qPrintable(QStringLiteral("box at %1,%2, list at %3,%4")
                                    .arg(box.x())
                                    .arg(box.y())
                                    .arg(list.x())
                                    .arg(list.y())));
            xdo({QStringLiteral("key"), QStringLiteral("Escape")});
            QTRY_COMPARE(viewableTopLevelRects().size(), before.size());
        }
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
        // A few seconds after the last page closed, the browser program is gone with its helpers.
        VARNELO_VERIFY_BROWSER_GONE();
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

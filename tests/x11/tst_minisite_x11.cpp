// The daily-information popup on a real X server with a window manager,
// against the data server: its frameless rounded window and title strip, the
// box and its setting, the ways it unloads and the page it asks for.

#include "market/Browser.h"
#include "market/MiniSite.h"
#include "market/Zoushitu.h"
#include "runtime/Pubstr.h"
#include "tests/support/DataServer.h"
#include "tests/support/Files.h"
#include "tests/support/RenderProcesses.h"
#include "tests/support/WebEngine.h"
#include "tests/support/Xdo.h"
#include "toolkit/BForm.h"
#include "toolkit/Hooks.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

// The slots run in the order declared here and lean on one another: initTestCase sets up the app
// folder, frameCornersAndStrip must be the first to show the popup and leaves it loaded at 601 x
// 431 for boxAndLabelStoreTheChoice, and the later slots each show a fresh one through showFresh
// after the previous slot unloaded theirs.
class TestMiniSiteX11 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void frameCornersAndStrip();
    void boxAndLabelStoreTheChoice();
    void escInAnotherWindowUnloads();
    void closeButtonAndWindowManagerClose();
    void pressMovesOrResizes();
    void rightClickOpensNoMenu();
    void detailWindowOnTheDesktop();
    void cleanupTestCase();

private:
    MiniSite* showFresh();
    int pageRequests() const;
    QString option() const {
        return QString::fromUtf8(readFile(m_dir.filePath(QStringLiteral("OptionSet.ini"))));
    }
    DataServer m_server;
    QTemporaryDir m_dir;
};

// Counts the server's log lines that are a GET of the popup's page with a timestamp query shaped
// like yyyy-mm-dd%20hh:mm:ss, the space sent encoded, followed by the space before the protocol; a
// request for the page without that query is not counted.
int TestMiniSiteX11::pageRequests() const {
    static const QRegularExpression page(
        QStringLiteral("^GET /minisite/index\\.html\\?\\d{4}-\\d\\d-\\d\\d%20\\d\\d:\\d\\d:\\d\\d "));
    int n = 0;
    for (const QString& line : m_server.logLines())
        if (page.match(line).hasMatch()) ++n;
    return n;
}

// Raises and activates the popup as well as showing it, so keys sent through xdo, such as Alt+F4,
// go to it; returns nullptr when the window is never exposed, so each caller checks the result.
MiniSite* TestMiniSiteX11::showFresh() {
    MiniSite* w = windows::get<MiniSite>();
    w->show();
    w->raise();
    w->activateWindow();
    if (!QTest::qWaitForWindowExposed(w)) return nullptr;
    return w;
}

// hosts.ini names only WebHost, the data server's host and port, and OptionSet.ini starts with
// minisite=1, which the first slot expects to see as a checked box.
void TestMiniSiteX11::initTestCase() {
    QVERIFY(m_server.isRunning());
    QVERIFY(m_dir.isValid());
    Pubstr::setAppPath(m_dir.path());
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("hosts.ini")),
                      "[Hosts]\r\nWebHost=" + m_server.hostPort().toUtf8() + "\r\n"));
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("OptionSet.ini")), "[PersonSet]\r\nminisite=1\r\n"));
}

void TestMiniSiteX11::frameCornersAndStrip() {
    // Still 0 here, so no earlier slot may show the popup; after showFresh it reads -1.
    QCOMPARE(Pubstr::miniSiteShown, int16_t(0));
    MiniSite* w = showFresh();
    QVERIFY(w);
    QCOMPARE(Pubstr::miniSiteShown, int16_t(-1));
    QCOMPARE(w->windowTitle(), QStringLiteral("今日资讯     Varnelo"));
    QCOMPARE(w->BForm1->Caption(), w->windowTitle());
    QCOMPARE(w->BForm1->frmHwnd(), w);
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    // The native window is exactly the widget's size, so the window manager put no frame around
    // it.
    QCOMPARE(xGeometry(w->winId()).size(), QSize(601, 431)); // no frame around it
    QVERIFY(w->Check1->isChecked());                         // minisite=1
    // One page request for the first show, waited for up to 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(pageRequests() == 1, 30000);
    // The same checks at the default size and a larger one, so the mask must be rebuilt on resize;
    // at 700 x 520, r is 699 and b is 519, so (699,0) and (698,0) must be cut while (697,0) stays.
    for (QSize size : {QSize(601, 431), QSize(700, 520)}) {
        w->resize(size);
        QTRY_COMPARE(w->size(), size);
        const QRegion mask = w->mask();
        const int r = size.width() - 1, b = size.height() - 1;
        // The 9 x 9 rounding cuts three pixels at each corner alike: the corner and its two neighbours.
        for (QPoint corner :
             {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(r, 0), QPoint(r - 1, 0), QPoint(r, 1),
              QPoint(0, b), QPoint(1, b), QPoint(0, b - 1), QPoint(r, b), QPoint(r - 1, b), QPoint(r, b - 1)})
            QVERIFY2(!mask.contains(corner),
                     qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        // The pixel just past each cut and the middles of the top and left edges stay in the mask,
        // so each corner loses no more than those three pixels.
        for (QPoint inside :
             {QPoint(2, 0), QPoint(1, 1), QPoint(r - 2, 0), QPoint(r - 1, 1), QPoint(2, b), QPoint(1, b - 1),
              QPoint(r - 2, b), QPoint(r - 1, b - 1), QPoint(r / 2, 0), QPoint(0, b / 2)})
            QVERIFY2(mask.contains(inside),
                     qPrintable(QStringLiteral("%1,%2").arg(inside.x()).arg(inside.y())));
        // The title strip spans the full width at a height of 30 from the top, whatever the size.
        QCOMPARE(w->BForm1->geometry(), QRect(0, 0, size.width(), 30));
    }
    // Puts the popup back to its default size before the next slot uses it.
    w->resize(601, 431);
}

namespace {
// Moves the real pointer to the widget's centre and clicks through the X server, so the click
// takes the same path as a user's.
void clickOn(QWidget* w) {
    const QPoint p = w->mapToGlobal(w->rect().center());
    xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
         QStringLiteral("1")});
    QTest::qWait(600); // the next click is a click of its own, not a double click
}
} // namespace

// Works on the popup that frameCornersAndStrip left loaded and checked; a click on the label
// toggles the box just as a click on the box does, and every toggle is written to OptionSet.ini.
void TestMiniSiteX11::boxAndLabelStoreTheChoice() {
    MiniSite* w = windows::get<MiniSite>();
    const QString before = option();
    clickOn(w->Label1);
    QVERIFY(!w->Check1->isChecked());
    QVERIFY(option().contains(QStringLiteral("minisite=0")));
    clickOn(w->Label1);
    QVERIFY(w->Check1->isChecked());
    QCOMPARE(option(), before); // two clicks leave the file as it was
    clickOn(w->Check1);
    QVERIFY(option().contains(QStringLiteral("minisite=0"))); // written at once
    clickOn(w->Check1);
    QVERIFY(option().contains(QStringLiteral("minisite=1")));
}

// The line edit is a separate top-level window; Esc typed while it is active must still unload the
// popup.
void TestMiniSiteX11::escInAnotherWindowUnloads() {
    QLineEdit other;
    other.setObjectName(QStringLiteral("other"));
    other.setGeometry(40, 40, 200, 30);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // Shown popup, Esc in the other window.
    QVERIFY(showFresh());
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    xdo({QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_VERIFY(!windows::isLoaded<MiniSite>());
    // Unloading also clears the keyboard hook handle.
    QCOMPARE(bas_hook::keyboardHookHandle, 0);
    // Hidden popup: loaded but not shown; Esc still unloads it.
    const int requests = pageRequests();
    windows::get<MiniSite>();
    QTRY_VERIFY_WITH_TIMEOUT(pageRequests() == requests + 1, 30000); // a fresh load asks again
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    xdo({QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_VERIFY(!windows::isLoaded<MiniSite>());
    // Without a popup Esc does nothing.
    xdo({QStringLiteral("key"), QStringLiteral("Escape")});
    // Checked at once rather than polled: nothing is loaded and nothing should appear.
    QVERIFY(!windows::isLoaded<MiniSite>());
}

void TestMiniSiteX11::closeButtonAndWindowManagerClose() {
    MiniSite* w = showFresh();
    QVERIFY(w);
    // A point inside the strip's close button, taken in screen coordinates for xdo.
    const QPoint closeButton = w->BForm1->Pclose->mapToGlobal(QPoint(21, 9));
    xdo({QStringLiteral("mousemove"), QString::number(closeButton.x()), QString::number(closeButton.y()),
         QStringLiteral("click"), QStringLiteral("1")});
    QTRY_VERIFY(!windows::isLoaded<MiniSite>());

    w = showFresh();
    QVERIFY(w);
    QTRY_VERIFY(w->isActiveWindow());
    // --clearmodifiers keeps modifiers that are already held out of the combination; Alt+F4 goes
    // to the window manager, which asks the window to close.
    xdo({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
    QTRY_VERIFY(!windows::isLoaded<MiniSite>());
    QCOMPARE(bas_hook::keyboardHookHandle, 0);
}

// Traced from 100,100 at 601 x 431: the drag from y 520 (420 inside) moves by +40,-20 to 140,80;
// the drag from x 739 (column 599) moves the right edge by 40 to a width of 641.
void TestMiniSiteX11::pressMovesOrResizes() {
    MiniSite* w = showFresh();
    QVERIFY(w);
    w->move(100, 100);
    QTRY_COMPARE(xGeometry(w->winId()), QRect(100, 100, 601, 431));
    // The band at the bottom, away from the edges: a move.
    xDrag(QPoint(300, 100 + 420), QPoint(340, 100 + 400));
    QTRY_COMPARE(xGeometry(w->winId()), QRect(140, 80, 601, 431));
    // The right edge: a resize.
    xDrag(QPoint(140 + 599, 80 + 200), QPoint(140 + 639, 80 + 200));
    QTRY_COMPARE(xGeometry(w->winId()), QRect(140, 80, 641, 431));
    QTRY_COMPARE(w->BForm1->width(), 641);
    // The title strip's minimise button.
    const QPoint minButton = w->BForm1->Pmin->mapToGlobal(QPoint(13, 9));
    xdo({QStringLiteral("mousemove"), QString::number(minButton.x()), QString::number(minButton.y()),
         QStringLiteral("click"), QStringLiteral("1")});
    QTRY_VERIFY(w->isMinimized());
    // Minimising only hides it from view: the popup stays loaded until the explicit unload.
    QVERIFY(windows::isLoaded<MiniSite>());
    windows::unload<MiniSite>();
}

void TestMiniSiteX11::rightClickOpensNoMenu() {
    MiniSite* w = showFresh();
    QVERIFY(w);
    // A non-empty URL means the page load has begun before the right click.
    QTRY_VERIFY_WITH_TIMEOUT(!w->WebBrowser1->url().isEmpty(), 30000);
    QCOMPARE(w->WebBrowser1->contextMenuPolicy(), Qt::NoContextMenu);
    const QPoint page = w->Picture1->mapToGlobal(QPoint(200, 150));
    xdo({QStringLiteral("mousemove"), QString::number(page.x()), QString::number(page.y()),
         QStringLiteral("click"), QStringLiteral("3")});
    QTest::qWait(300);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    const QString shots = qEnvironmentVariable("VARNELO_SHOTS");
    if (!shots.isEmpty()) {
        w->move(40, 40);
        QTest::qWait(1500);
        // A 10-pixel margin around the window at 40,40: from 30,30, with 601 + 20 by 431 + 20.
        w->screen()->grabWindow(0, 30, 30, 621, 451).save(shots + QStringLiteral("/minisite.png"));
    }
}

// The quote-detail window beside it on the same desktop: framed, its tip
// below the chart inside the window, the chart page shown.
void TestMiniSiteX11::detailWindowOnTheDesktop() {
    // The detail window is checked with no popup loaded.
    windows::unload<MiniSite>();
    // The quote fields are filled in before the window opens, so it has values to show.
    Pubstr::InstrumentQuote* q = Pubstr::instrumentQuote(QStringLiteral("nymex"));
    q->prevClose = QStringLiteral("76.1");
    q->open = QStringLiteral("76.35");
    q->high = QStringLiteral("77.04");
    q->low = QStringLiteral("75.5");
    q->volume = QStringLiteral("1283411");
    q->change = QStringLiteral("-0.6");
    q->changePct = QStringLiteral("-0.0079");
    q->time = QStringLiteral("2009-12-21 15:03:27");
    Zoushitu* w = Zoushitu::openInstrument(QStringLiteral("nymex"));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!(w->windowFlags() & Qt::FramelessWindowHint));
    // pageShown becomes -1 once the chart page is shown.
    QTRY_COMPARE_WITH_TIMEOUT(w->pageShown, int16_t(-1), 30000);
    QVERIFY(w->rect().contains(w->Label1->geometry()));
    const QString shots = qEnvironmentVariable("VARNELO_SHOTS");
    if (!shots.isEmpty()) {
        w->move(20, 20);
        QTest::qWait(1500);
        const QRect frame = w->frameGeometry();
        w->screen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(shots + QStringLiteral("/detail.png"));
    }
    // The QPointer turns null only when the window is deleted, so closing must destroy it, not
    // just hide it.
    QPointer<Zoushitu> closing(w);
    w->close();
    QTRY_VERIFY(!closing);
}

void TestMiniSiteX11::cleanupTestCase() {
    // The pointer is taken only when a popup is loaded, because windows::get would otherwise load
    // a new one just for the unload.
    QPointer<MiniSite> w = windows::isLoaded<MiniSite>() ? windows::get<MiniSite>() : nullptr;
    windows::unload<MiniSite>();
    // Waits until the popup is really deleted before checking that the browser program has ended.
    QTRY_VERIFY(!w);
    VARNELO_VERIFY_BROWSER_GONE();
}

VARNELO_WEBENGINE_TEST_MAIN(TestMiniSiteX11)
#include "tst_minisite_x11.moc"

// The bars under the main bar on a real X server with a window manager,
// against the data server: slots in the order the settings dialog shows them,
// following a moved main bar, the feed's pictures and figures, the copy of a
// quote read back with xclip, the detail window opened from a value and from
// the link, the supplementary bar closed by a double click, and the topmost
// band as the window manager sees it.

#include "bars/Bars.h"
#include "feed/GetData.h"
#include "market/Zoushitu.h"
#include "runtime/Pubstr.h"
#include "runtime/Twips.h"
#include "shell/Floater.h"
#include "tests/support/DataServer.h"
#include "tests/support/Files.h"
#include "tests/support/RenderProcesses.h"
#include "tests/support/WebEngine.h"
#include "tests/support/Xdo.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

class TestBarsX11 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void slotsFollowAndPictures();
    void copyNameAndOpenDetail();
    void closeSupplementByDoubleClick();
    void topmostBandOnTheServer();
    void cleanupTestCase();

private:
    int chartRequests(const QString& code) const;
    QPoint slotPlace(int slot) const;
    DataServer m_server;
    QTemporaryDir m_dir;
    Floater* m_main = nullptr;
    QPoint m_mainAt{300, 200};
};

namespace {

QString clipboardOnTheServer() {
    return QString::fromUtf8(
        xTool(QStringLiteral("xclip"),
              {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}));
}

void clickAt(QPoint p, int clicks) {
    auto n = [](int v) { return QString::number(v); };
    xdo({QStringLiteral("mousemove"), n(p.x()), n(p.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
         n(clicks), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    QTest::qWait(600); // the next click is one of its own
}

QPoint centreOf(QWidget* w) {
    return w->mapToGlobal(w->rect().center());
}

QColor pixelOnTheServer(QPoint p) {
    return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixelColor(0, 0);
}

} // namespace

int TestBarsX11::chartRequests(const QString& code) const {
    const QString line = QStringLiteral("GET /kiv/quillamline.php?names=") + code + QLatin1Char(' ');
    int n = 0;
    for (const QString& l : m_server.logLines())
        if (l.startsWith(line)) ++n;
    return n;
}

QPoint TestBarsX11::slotPlace(int slot) const {
    const int32_t top = twips::fromPx(m_mainAt.y()) + m_main->Height() + 20 + slot * 305;
    return QPoint(m_mainAt.x(), int(std::lround(top / 15.0)));
}

void TestBarsX11::initTestCase() {
    QVERIFY(m_server.isRunning());
    QVERIFY(m_dir.isValid());
    Pubstr::setAppPath(m_dir.path());
    const QByteArray host = m_server.hostPort().toUtf8();
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("hosts.ini")),
                      "[Hosts]\r\nDataHost=" + host + "\r\nWebHost=" + host + "\r\n"));
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("OptionSet.ini")),
                      "[PersonSet]\r\ntrayicon=0\r\nminisite=1\r\n"
                      "[Cang]\r\nbanks=icbccny\r\nshuliang1=10\r\njiage1=250\r\n"));
    Pubstr::trayicon = QStringLiteral("0");
    Pubstr::alphano = QStringLiteral("255");
    Pubstr::bank = QStringLiteral("icbc");
    Pubstr::showtype = QStringLiteral("1");
    Pubstr::banks = QStringLiteral("icbccny");
    Pubstr::cnycha = QStringLiteral("0.4");
    Pubstr::usdcha = 1;
    Pubstr::pricese = QStringLiteral("1");
    Pubstr::datase = QStringLiteral("1");
    Pubstr::minialwaystop = QStringLiteral("0");
    m_main = windows::get<Floater>();
    m_main->Timer3->stop(); // no docking: the test moves the bar itself
    m_main->move(m_mainAt);
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QTRY_COMPARE(xGeometry(m_main->winId()).topLeft(), m_mainAt);
    GetData* feed = windows::get<GetData>();
    feed->getPrice();
    feed->getInfo();
    QVERIFY(Pubstr::icbcCny.isValid());
}

void TestBarsX11::slotsFollowAndPictures() {
    // Shown as the dialog shows them: dollar index, crude oil, DAX, supplement, profit.
    const int order[] = {0, 1, 11, bars::buchongIndex, bars::fudongyingkuiIndex};
    for (int i : order)
        bars::boxChanged(i, true);
    QCOMPARE(Pubstr::barCount, 5);
    for (int slot = 0; slot < 5; ++slot) {
        BarWindow* b = bars::bar(order[slot]);
        QVERIFY(QTest::qWaitForWindowExposed(b));
        QTRY_COMPARE(xGeometry(b->winId()), QRect(slotPlace(slot), QSize(275, 19)));
    }

    // The feed's figures and pictures: red, green and blue.
    struct Row {
        const char* window;
        int picture;
        const char* label2;
    };
    for (const Row& r :
         {Row{"Dmeizhi", 109, "77.86"}, Row{"Dyuanyou", 108, "73.36"}, Row{"Ddax", 110, "5831.21"}}) {
        InstrumentBar* b = bars::instrument(QLatin1String(r.window));
        QCOMPARE(b->Picture(), r.picture);
        QCOMPARE(b->Label2->text(), QString::fromUtf8(r.label2));
    }
    const QPoint red = slotPlace(0) + QPoint(273, 9), green = slotPlace(1) + QPoint(273, 9),
                 blue = slotPlace(2) + QPoint(273, 9);
    QTRY_VERIFY(pixelOnTheServer(red).red() > 200 && pixelOnTheServer(red).blue() < 120);
    QVERIFY(pixelOnTheServer(green).green() > pixelOnTheServer(green).red());
    QVERIFY(pixelOnTheServer(blue).blue() > 200 && pixelOnTheServer(blue).red() < 120);
    auto* supplement = static_cast<Buchong*>(bars::bar(bars::buchongIndex));
    QVERIFY(supplement->Label1->text().startsWith(QLatin1Char('$')));
    auto* profit = static_cast<Fudongyingkui*>(bars::bar(bars::fudongyingkuiIndex));
    QTRY_VERIFY(!profit->Label2->text().isEmpty());
    QCOMPARE(profit->Label4->text(), QStringLiteral("10"));

    // A picture for the documentation, when asked for: the windows as the X server shows them.
    const QString shot = qEnvironmentVariable("VARNELO_BARS_SHOT");
    if (!shot.isEmpty()) {
        const QRect area(m_mainAt - QPoint(8, 8), QSize(275 + 16, slotPlace(5).y() - m_mainAt.y() + 16));
        QImage out(area.size(), QImage::Format_RGB32);
        out.fill(QColor(0xd8, 0xdd, 0xe6));
        QPainter p(&out);
        QList<QWidget*> windows{m_main};
        for (int i : order)
            windows << bars::bar(i);
        for (QWidget* w : windows) {
            const QRect g = xGeometry(w->winId());
            p.drawPixmap(g.topLeft() - area.topLeft(), QGuiApplication::primaryScreen()->grabWindow(
                                                           0, g.x(), g.y(), g.width(), g.height()));
        }
        p.end();
        QVERIFY(out.save(shot));
    }

    // The main bar dragged elsewhere: every bar is back under it, in its own slot.
    m_mainAt = QPoint(420, 120);
    xdo({QStringLiteral("windowmove"), QString::number(m_main->winId()), QStringLiteral("420"),
         QStringLiteral("120")});
    for (int slot = 0; slot < 5; ++slot)
        QTRY_COMPARE(xGeometry(bars::bar(order[slot])->winId()).topLeft(), slotPlace(slot));
}

void TestBarsX11::copyNameAndOpenDetail() {
    InstrumentBar* dollar = bars::instrument(QStringLiteral("Dmeizhi"));
    InstrumentBar* dax = bars::instrument(QStringLiteral("Ddax"));
    clickAt(centreOf(dollar->Label1), 2);
    const QString text = clipboardOnTheServer();
    QVERIFY2(text.startsWith(QStringLiteral("〓 美元指数 〓\r\n\r\n当前价:77.86 [")), qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral("\r\n\r\nVarnelo报价   ") + m_server.hostPort()));
    QVERIFY(!windows::isLoaded<Zoushitu>());

    // A double click on a value opens the detail window at that instrument.
    clickAt(centreOf(dollar->Label2), 2);
    QVERIFY(windows::isLoaded<Zoushitu>());
    QTRY_COMPARE_WITH_TIMEOUT(chartRequests(QStringLiteral("dini")), 1, 30000);
    QCOMPARE(Pubstr::chartCode, QStringLiteral("dini"));
    windows::get<Zoushitu>()->hide();

    // One click on the link opens it; a double click on the link opens it once more, not twice.
    clickAt(centreOf(dax->Label4), 1);
    QTRY_COMPARE_WITH_TIMEOUT(chartRequests(QStringLiteral("dax")), 1, 30000);
    QVERIFY(windows::get<Zoushitu>()->isVisible());
    windows::get<Zoushitu>()->hide();
    clickAt(centreOf(dollar->Label2), 2);
    QTRY_COMPARE_WITH_TIMEOUT(chartRequests(QStringLiteral("dini")), 2, 30000);
    windows::get<Zoushitu>()->hide();
    clickAt(centreOf(dax->Label4), 2);
    QTRY_COMPARE_WITH_TIMEOUT(chartRequests(QStringLiteral("dax")), 2, 30000);
    QTest::qWait(1500);
    QCOMPARE(chartRequests(QStringLiteral("dax")), 2);
    windows::get<Zoushitu>()->hide();
}

void TestBarsX11::closeSupplementByDoubleClick() {
    auto* supplement = static_cast<Buchong*>(bars::bar(bars::buchongIndex));
    QPointer<Buchong> gone(supplement);
    const int before = Pubstr::barCount;
    clickAt(centreOf(supplement->Label1), 2); // on its text: nothing
    QVERIFY(windows::isLoaded<Buchong>());
    clickAt(supplement->mapToGlobal(QPoint(2, 9)), 2);
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(Pubstr::barCount, before - 1);
}

void TestBarsX11::topmostBandOnTheServer() {
    const auto netState = [](QWidget* w) {
        return QString::fromUtf8(
            xTool(QStringLiteral("xprop"),
                  {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("_NET_WM_STATE")}));
    };
    BarWindow* silver = bars::bar(2);
    BarWindow* franc = bars::bar(5);
    bars::boxChanged(5, true);
    QVERIFY(QTest::qWaitForWindowExposed(franc));
    QVERIFY(!netState(franc).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
    Pubstr::minialwaystop = QStringLiteral("1");
    bars::boxChanged(2, true);
    QVERIFY(QTest::qWaitForWindowExposed(silver));
    QTRY_VERIFY(netState(silver).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
    // Apply puts the other visible bars in the band too.
    bars::applyTopmost(true);
    QTRY_VERIFY(netState(franc).contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
    QTRY_COMPARE(xGeometry(silver->winId()).topLeft(), slotPlace(silver->barSlot()));
}

void TestBarsX11::cleanupTestCase() {
    windows::unload<GetData>();
    if (windows::isLoaded<Zoushitu>()) {
        QPointer<Zoushitu> w = windows::get<Zoushitu>();
        windows::unload<Zoushitu>();
        QTRY_VERIFY(!w);
    }
    VARNELO_VERIFY_BROWSER_GONE();
}

VARNELO_WEBENGINE_TEST_MAIN(TestBarsX11)
#include "tst_bars_x11.moc"

// The window toolkit on real widgets (offscreen): the subclassing object's
// reports and their effect on the window, the borderless style's events, the
// title strip's buttons and the two hook procedures.

#include "toolkit/BForm.h"
#include "toolkit/Hooks.h"
#include "toolkit/cSetStyle.h"
#include "toolkit/cSubclass.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

// A window that records the keys and clicks its own handling sees.
class Probe : public QWidget {
public:
    QList<int> keys;
    int presses = 0;
    int closes = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override { keys.append(e->key()); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void closeEvent(QCloseEvent* e) override {
        ++closes;
        e->accept();
    }
};

void sendKey(QWidget* w, int key, QEvent::Type type = QEvent::KeyPress) {
    QKeyEvent e(type, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestToolkit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void subclassReportsBeforeTheWindow();
    void subclassHandledAndChangedMessages();
    void subclassReleasedInsideItsCallback();
    void styleRaisesCloseAndZones();
    void styleMaximisesAndRestores();
    void titleStripButtons();
    void titleStripProperties();
    void escHookRunsOncePerKeystroke();
    void wheelPagesTheFocusWidget();
};

void TestToolkit::subclassReportsBeforeTheWindow() {
    Probe w;
    w.resize(200, 100);
    cSubclass sub;
    QList<uint32_t> seen;
    QList<int> keysAtReport;
    connect(&sub, &cSubclass::MsgCome,
            [&](bool before, bool&, int32_t&, QWidget*& hwnd, uint32_t& uMsg, int32_t&, int32_t&) {
                QVERIFY(before);
                QCOMPARE(hwnd, &w);
                seen.append(uMsg);
                keysAtReport.append(w.keys.size());
            });
    QVERIFY(sub.AddWindowMsgs(&w));
    QVERIFY(!sub.DeleteWindowMsg(&w)); // changes nothing
    sendKey(&w, Qt::Key_A);
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(5, 6));
    QVERIFY(seen.contains(wm::KEYDOWN));
    QVERIFY(seen.contains(wm::LBUTTONDOWN));
    QVERIFY(seen.contains(wm::LBUTTONUP));
    QCOMPARE(keysAtReport.first(), 0); // reported before the window saw it
    QCOMPARE(w.keys, QList<int>{Qt::Key_A});
    QCOMPARE(w.presses, 1);
}

void TestToolkit::subclassHandledAndChangedMessages() {
    Probe w;
    cSubclass sub;
    connect(&sub, &cSubclass::MsgCome,
            [&](bool, bool& handled, int32_t& ret, QWidget*&, uint32_t& uMsg, int32_t& wParam, int32_t&) {
                if (uMsg == wm::KEYDOWN && wParam == 'B') {
                    handled = true;
                    ret = 7;
                }
                if (uMsg == wm::KEYDOWN && wParam == 'C') wParam = 'D';
            });
    sub.AddWindowMsgs(&w);
    sendKey(&w, Qt::Key_B); // handled: the window never sees it
    sendKey(&w, Qt::Key_C); // changed: the window sees D
    sendKey(&w, Qt::Key_E);
    QCOMPARE(w.keys, (QList<int>{Qt::Key_D, Qt::Key_E}));
}

void TestToolkit::subclassReleasedInsideItsCallback() {
    Probe w;
    QPointer<cSubclass> sub = new cSubclass;
    int calls = 0;
    connect(sub.data(), &cSubclass::MsgCome,
            [&](bool, bool&, int32_t&, QWidget*&, uint32_t& uMsg, int32_t&, int32_t&) {
                ++calls;
                if (uMsg == wm::KEYDOWN) {
                    QCOMPARE(sub->runningCallbacks(), 1);
                    sub->release(); // from inside its own event
                }
            });
    sub->AddWindowMsgs(&w);
    sendKey(&w, Qt::Key_X);
    QCOMPARE(w.keys, QList<int>{Qt::Key_X}); // the window's own handling still followed
    QVERIFY(sub);                            // not deleted while its event ran
    const int callsAtRelease = calls;
    sendKey(&w, Qt::Key_Y);
    QCOMPARE(calls, callsAtRelease); // no further callbacks
    QTRY_VERIFY(!sub);               // deleted once back in the event loop
    QCOMPARE(w.keys, (QList<int>{Qt::Key_X, Qt::Key_Y}));
}

void TestToolkit::styleRaisesCloseAndZones() {
    Probe w;
    cSetStyle style;
    style.setObjForm(&w);
    style.SetWindowStyle(&w);
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    w.setGeometry(100, 100, 300, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy closes(&style, &cSetStyle::CloseClick);
    QSignalSpy zones(&style, &cSetStyle::MouseSize);

    // A close the program asks for itself is not the system Close command
    // (the window manager's close is tried on a real X server).
    QCloseEvent programClose;
    QApplication::sendEvent(&w, &programClose);
    QCOMPARE(closes.size(), 0);
    QCOMPARE(w.closes, 1);

    QTest::mouseMove(&w, QPoint(150, 100)); // middle
    QTest::mouseMove(&w, QPoint(297, 100)); // right edge
    QTest::mouseMove(&w, QPoint(2, 197));   // bottom-left corner
    QCOMPARE(zones.size(), 3);
    QCOMPARE(zones.at(0).at(0).toInt(), -1);
    QCOMPARE(zones.at(1).at(0).toInt(), 2);
    QCOMPARE(zones.at(2).at(0).toInt(), 5);
    QCOMPARE(w.cursor().shape(), Qt::SizeBDiagCursor);

    // Offscreen there is no window manager to resize: an outline shows the rectangle, which follows
    // the pointer while the button is held and is applied at the release; a left-edge drag moves only
    // the left side.
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(2, 100));
    QCOMPARE(style.pressZone(), 6);
    const auto* outline = w.findChild<QWidget*>(QStringLiteral("resizeOutline"));
    QVERIFY(outline && outline->isVisible());
    QCOMPARE(outline->geometry(), QRect(100, 100, 300, 200));
    QMouseEvent drag(QEvent::MouseMove, QPointF(-38, 100), w.mapToGlobal(QPointF(-38, 100)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drag);
    QCOMPARE(outline->geometry(), QRect(62, 100, 338, 200));
    QVERIFY(outline->isVisible());
    QCOMPARE(w.geometry(), QRect(100, 100, 300, 200));
    // A frame: what lies inside it stays in sight.
    QVERIFY(outline->mask().contains(QPoint(0, 0)));
    QVERIFY(outline->mask().contains(QPoint(337, 199)));
    QVERIFY(!outline->mask().contains(QPoint(169, 100)));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(-38, 100));
    QVERIFY(!outline->isVisible());
    QTRY_COMPARE(w.geometry(), QRect(62, 100, 338, 200));
    // A press away from every edge starts nothing.
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(150, 100));
    QCOMPARE(style.pressZone(), -1);
    QCOMPARE(w.geometry(), QRect(62, 100, 338, 200));
}

void TestToolkit::styleMaximisesAndRestores() {
    Probe w;
    cSetStyle style;
    style.setObjForm(&w);
    style.SetWindowStyle(&w);
    w.setGeometry(30, 40, 300, 200);
    w.show();
    QVERIFY(style.CallWindowStateChange());
    const QRect screen = w.screen()->geometry();
    QCOMPARE(w.geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(w.geometry().width(), screen.width());
    QSignalSpy zones(&style, &cSetStyle::MouseSize);
    QTest::mouseMove(&w, QPoint(2, 2));
    QCOMPARE(zones.size(), 0); // no resize cursors while maximised
    QVERIFY(!style.CallWindowStateChange());
    QCOMPARE(w.geometry(), QRect(30, 40, 300, 200));
}

void TestToolkit::titleStripButtons() {
    QWidget host;
    host.resize(601, 431);
    auto* bar = new BForm(&host);
    bar->setGeometry(0, 0, 601, 100);
    QCOMPARE(bar->height(), 30); // the strip keeps its height
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(bar->Pclose->geometry(), QRect(601 - 43, 0, 42, 18));
    QCOMPARE(bar->Pmin->geometry(), QRect(601 - 69, 0, 26, 18));
    QSignalSpy closes(bar, &BForm::CloseClick);
    QSignalSpy mins(bar, &BForm::MinClick);
    QList<int> downs;
    connect(bar, &BForm::MouseDown, [&](int16_t& button, int16_t&, float&, float&) { downs.append(button); });
    QSignalSpy doubles(bar, &BForm::DblClick);

    using Look = TitleButton::Look;
    QTest::mouseMove(bar->Pclose, QPoint(5, 5));
    QCOMPARE(bar->Pclose->look(), Look::Lit);
    QTest::mouseMove(bar, QPoint(100, 10)); // over the strip: both cleared
    QCOMPARE(bar->Pclose->look(), Look::Rest);
    QTest::mousePress(bar->Pclose, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(bar->Pclose->look(), Look::Pressed);
    QTest::mouseMove(bar->Pclose, QPoint(5, 5));
    QCOMPARE(bar->Pclose->look(), Look::Lit);
    QTest::mouseRelease(bar->Pclose, Qt::LeftButton, {}, QPoint(60, 5)); // released outside
    QCOMPARE(bar->Pclose->look(), Look::Rest);
    QCOMPARE(closes.size(), 0);
    QTest::mouseClick(bar->Pclose, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(closes.size(), 1);
    QTest::mouseClick(bar->Pmin, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(mins.size(), 1);

    // A right press on the strip raises MouseDown at once and moves nothing.
    const QPoint before = host.pos();
    QTest::mousePress(bar, Qt::RightButton, Qt::ShiftModifier, QPoint(20, 10));
    QCOMPARE(downs, QList<int>{2});
    QCOMPARE(host.pos(), before);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(doubles.size(), 1);
}

void TestToolkit::titleStripProperties() {
    BForm bar;
    QCOMPARE(bar.Caption(), QStringLiteral("BlueForm"));
    QCOMPARE(bar.frmHwnd(), nullptr);
    QCOMPARE(bar.BackColor(), QString::number(0x00DEDEDE));
    bar.setBackColor(QStringLiteral("teal")); // not a number: kept
    QCOMPARE(bar.BackColor(), QString::number(0x00DEDEDE));
    bar.setBackColor(QStringLiteral("255"));
    QCOMPARE(bar.BackColor(), QStringLiteral("255"));
    bar.ReadProperties({});
    QCOMPARE(bar.Caption(), QStringLiteral("NewForm"));
    QCOMPARE(bar.BackColor(), QStringLiteral("14346732"));
    QWidget host;
    bar.setCaption(QStringLiteral("今日资讯"));
    bar.setFrmHwnd(&host);
    const QVariantMap bag = bar.WriteProperties();
    BForm copy;
    copy.ReadProperties(bag);
    QCOMPARE(copy.Caption(), QStringLiteral("今日资讯"));
    QCOMPARE(copy.frmHwnd(), &host);
    // A press with no window to move still raises MouseDown.
    BForm lone;
    lone.resize(300, 30);
    QList<QPointF> downs;
    connect(&lone, &BForm::MouseDown, [&](int16_t&, int16_t&, float& x, float& y) { downs.append({x, y}); });
    QTest::mousePress(&lone, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(downs, QList<QPointF>{QPointF(300, 150)}); // twips
}

void TestToolkit::escHookRunsOncePerKeystroke() {
    QLineEdit other; // another window of the program
    int runs = 0;
    bas_hook::keyboardHookHandle = bas_hook::SetWindowsHookEx([&] {
        ++runs;
        bas_hook::UnhookWindowsHookEx(bas_hook::keyboardHookHandle);
        bas_hook::keyboardHookHandle = 0;
    });
    QVERIFY(bas_hook::keyboardHookHandle != 0);
    sendKey(&other, Qt::Key_A);
    QCOMPARE(runs, 0);
    QSignalSpy edits(&other, &QLineEdit::textEdited);
    sendKey(&other, Qt::Key_Escape);
    QCOMPARE(runs, 1);
    sendKey(&other, Qt::Key_Escape, QEvent::KeyRelease);
    sendKey(&other, Qt::Key_Escape);
    QCOMPARE(runs, 1); // the hook went with its first run
    QVERIFY(!bas_hook::UnhookWindowsHookEx(12345));

    // Down and up each run a hook that stays.
    runs = 0;
    const int32_t h = bas_hook::SetWindowsHookEx([&] { ++runs; });
    sendKey(&other, Qt::Key_Escape);
    sendKey(&other, Qt::Key_Escape, QEvent::KeyRelease);
    QCOMPARE(runs, 2);
    QVERIFY(bas_hook::UnhookWindowsHookEx(h));
}

void TestToolkit::wheelPagesTheFocusWidget() {
    QWidget window;
    auto* grid = new Probe;
    grid->setParent(&window);
    grid->setFocusPolicy(Qt::StrongFocus);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    grid->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    Mouse::installWheelWndProc(&window);
    QCOMPARE(Mouse::oldGridWndProc.data(), &window);
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(5, 5), window.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid, &e);
        QCoreApplication::processEvents();
    };
    wheel(-120, Qt::NoModifier);
    wheel(120, Qt::NoModifier);
    wheel(-120, Qt::ControlModifier); // with Ctrl: no paging
    wheel(-60, Qt::NoModifier);       // a finer delta: no paging
    QCOMPARE(grid->keys, (QList<int>{Qt::Key_PageDown, Qt::Key_PageUp}));
    Mouse::removeWheelWndProc(&window);
    wheel(-120, Qt::NoModifier);
    QCOMPARE(grid->keys.size(), 2);
}

QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"

// Messages the subclassing object reports, its message tables, and the
// geometry of the borderless style and the title strip.

#include "toolkit/StyleGeometry.h"
#include "toolkit/WinMsg.h"

#include <QTest>

using wm::EventFacts;
using wm::Msg;

// Registered so these types can be columns of the data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(wm::EventFacts)
Q_DECLARE_METATYPE(std::optional<wm::Msg>)
Q_DECLARE_METATYPE(style::Rect)

class TestWinMsg : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fromEvent_data();
    void fromEvent();
    void keyAndPointRoundTrip();
    void msgTable();
    void records();
    void wheelPageKey_data();
    void wheelPageKey();
    void hitTest_data();
    void hitTest();
    void zoneShapes();
    void dragRect_data();
    void dragRect();
    void stripPlan();
};

namespace {
// Builds the facts of one mouse event; fields not given keep their defaults, as every field but
// the type does in of().
EventFacts mouse(QEvent::Type t, Qt::MouseButton b, Qt::MouseButtons held, QPoint pos,
                 Qt::KeyboardModifiers mods = Qt::NoModifier) {
    EventFacts f;
    f.type = t;
    f.button = b;
    f.buttons = held;
    f.pos = pos;
    f.modifiers = mods;
    return f;
}
EventFacts of(QEvent::Type t) {
    EventFacts f;
    f.type = t;
    return f;
}
} // namespace

void TestWinMsg::fromEvent_data() {
    QTest::addColumn<EventFacts>("facts");
    QTest::addColumn<std::optional<Msg>>("msg");
    const QPoint p(12, 34);
    // The point packs with y in the high 16 bits and x in the low 16: (34 << 16) | 12.
    const int32_t lp = (34 << 16) | 12;
    QTest::newRow("move, nothing held")
        << mouse(QEvent::MouseMove, Qt::NoButton, {}, p) << std::optional(Msg{512, 0, lp});
    // With the left button held and Ctrl, wParam is 0x9: 1 for the left button, as in the
    // left-down row, plus 8 for Ctrl.
    QTest::newRow("move, left and ctrl")
        << mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, p, Qt::ControlModifier)
        << std::optional(Msg{512, 0x9, lp});
    QTest::newRow("left down") << mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p)
                               << std::optional(Msg{513, 1, lp});
    QTest::newRow("left up") << mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {}, p)
                             << std::optional(Msg{514, 0, lp});
    QTest::newRow("left double") << mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, p)
                                 << std::optional(Msg{515, 1, lp});
    QTest::newRow("right down") << mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, p)
                                << std::optional(Msg{516, 2, lp});
    // Only the Shift bit, 4, is set, because the released middle button is no longer held.
    QTest::newRow("middle up, shift")
        << mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, {}, p, Qt::ShiftModifier)
        << std::optional(Msg{520, 4, lp});
    // A button with no message of its own yields no message at all.
    QTest::newRow("back button: none")
        << mouse(QEvent::MouseButtonPress, Qt::BackButton, Qt::BackButton, p) << std::optional<Msg>();
    // Each coordinate is cut to 16 bits: x = -3 gives 0xFFFD in the low word and y = -1 gives
    // 0xFFFF in the high word.
    QTest::newRow("negative position") << mouse(QEvent::MouseMove, Qt::NoButton, {}, QPoint(-3, -1))
                                       << std::optional(Msg{512, 0, int32_t(0xFFFFFFFD)});
    EventFacts wheel = of(QEvent::Wheel);
    wheel.wheelDelta = -120;
    // The wheel delta goes into the high word of wParam: -120 as 16 bits is 0xFF88.
    QTest::newRow("wheel down one notch") << wheel << std::optional(Msg{522, int32_t(0xFF880000), 0});
    EventFacts esc = of(QEvent::KeyPress);
    esc.key = Qt::Key_Escape;
    QTest::newRow("Esc down") << esc << std::optional(Msg{256, 27, 0});
    esc.type = QEvent::KeyRelease;
    QTest::newRow("Esc up") << esc << std::optional(Msg{257, 27, 0});
    // A close yields a message only when it is spontaneous, that is, from the window manager; a
    // window-state change yields one only when the window is now minimised.
    EventFacts close = of(QEvent::Close);
    QTest::newRow("close by the program: none") << close << std::optional<Msg>();
    close.spontaneous = true;
    QTest::newRow("close by the window manager") << close << std::optional(Msg{274, 0xF060, 0});
    EventFacts state = of(QEvent::WindowStateChange);
    QTest::newRow("restored: none") << state << std::optional<Msg>();
    state.minimizedNow = true;
    QTest::newRow("minimised") << state << std::optional(Msg{274, 0xF020, 0});
    QTest::newRow("theme change") << of(QEvent::ThemeChange) << std::optional(Msg{26, 0, 0});
    QTest::newRow("paint: none") << of(QEvent::Paint) << std::optional<Msg>();
}

void TestWinMsg::fromEvent() {
    QFETCH(EventFacts, facts);
    QFETCH(std::optional<Msg>, msg);
    const std::optional<Msg> got = wm::fromEvent(facts);
    QCOMPARE(got.has_value(), msg.has_value());
    // Fields are compared only when a message was both expected and produced.
    if (got) {
        QCOMPARE(got->uMsg, msg->uMsg);
        QCOMPARE(got->wParam, msg->wParam);
        QCOMPARE(got->lParam, msg->lParam);
    }
}

void TestWinMsg::keyAndPointRoundTrip() {
    // Each key must map to a virtual key and back to itself.
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_PageUp), int(Qt::Key_PageDown), int(Qt::Key_A),
                    int(Qt::Key_7), int(Qt::Key_F5), int(Qt::Key_Left)})
        QCOMPARE(wm::qtKey(wm::virtualKey(key)), key);
    QCOMPARE(wm::virtualKey(Qt::Key_PageDown), 34u);
    // The ends of the 16-bit range, 32767 and -32768, must survive packing and unpacking.
    for (QPoint p : {QPoint(0, 0), QPoint(601, 431), QPoint(-5, 7), QPoint(32767, -32768)})
        QCOMPARE(wm::unpackPoint(wm::packPoint(p)), p);
    // 0x15 is 1 for the left button, 4 for Shift and 0x10 for the middle button; buttonsOf and
    // modifiersOf split it back apart.
    const uint32_t keys = wm::mouseKeys(Qt::LeftButton | Qt::MiddleButton, Qt::ShiftModifier);
    QCOMPARE(keys, 0x15u);
    QCOMPARE(wm::buttonsOf(keys), Qt::LeftButton | Qt::MiddleButton);
    QCOMPARE(wm::modifiersOf(keys), Qt::KeyboardModifiers(Qt::ShiftModifier));
}

void TestWinMsg::msgTable() {
    wm::MsgTable t;
    // An empty table reports nothing, and a duplicate add leaves the count unchanged.
    QVERIFY(!t.reports(512)); // count 0: nothing
    t.add(512);
    t.add(513);
    t.add(512); // already there
    QCOMPARE(t.count, 2);
    QVERIFY(t.reports(512) && t.reports(513) && !t.reports(514));
    // Removal leaves a zero entry that matches nothing and is reused by the next add, so the count
    // stays 2.
    t.remove(512);
    QCOMPARE(t.entries[0], 0u); // a free slot
    QVERIFY(!t.reports(512) && !t.reports(0));
    t.add(26); // fills the free slot
    QCOMPARE(t.entries[0], 26u);
    QCOMPARE(t.count, 2);
    // Adding ALL_MESSAGES sets the count to -1, which reports every message; removing it sets the
    // count to 0, so entries added earlier are no longer reported either.
    t.add(wm::ALL_MESSAGES);
    QCOMPARE(t.count, -1);
    QVERIFY(t.reports(274) && t.reports(12345));
    t.remove(wm::ALL_MESSAGES);
    QCOMPARE(t.count, 0);
    QVERIFY(!t.reports(26));
}

void TestWinMsg::records() {
    wm::SubclassRecords r;
    // start returns the index of the record it takes; the same window may hold more than one
    // record.
    QCOMPARE(r.start(0x10), 0);
    QCOMPARE(r.start(0x20), 1);
    QCOMPARE(r.start(0x10), 2); // a second record for the same window
    // Only the lists named by the flags change: BEFORE alone leaves the after list empty.
    r.addMsg(0x20, wm::ALL_MESSAGES, wm::BEFORE);
    QCOMPARE(r.find(0x20)->before.count, -1);
    QCOMPARE(r.find(0x20)->after.count, 0);
    r.addMsg(0x20, 513, wm::BEFORE | wm::AFTER);
    QCOMPARE(r.find(0x20)->after.count, 1);
    QVERIFY(r.stop(0x20));
    QVERIFY(!r.find(0x20));
    QVERIFY(!r.stop(0x30));     // no record: nothing
    // The record freed by stop(0x20), at index 1, is reused. Each stop(0x10) then frees one of
    // that window's two records, leaving indices 0 and 2 free, and start takes 2.
    QCOMPARE(r.start(0x30), 1); // the free record is taken again
    QVERIFY(r.stop(0x10));
    QVERIFY(r.stop(0x10));
    QCOMPARE(r.start(0x40), 2); // the highest free one first
}

void TestWinMsg::wheelPageKey_data() {
    QTest::addColumn<uint32_t>("uMsg");
    QTest::addColumn<uint32_t>("wParam");
    QTest::addColumn<uint32_t>("key");
    // Only a single notch of exactly 120 either way with no key or button bits in the low word
    // gives a paging key, 34 down and 33 up; Ctrl (8), the left button (1), a delta of 60 or of
    // -240 (0xFF10) give 0, as does a message other than the wheel one.
    QTest::newRow("one notch down") << 522u << 0xFF880000u << 34u;
    QTest::newRow("one notch up") << 522u << 0x00780000u << 33u;
    QTest::newRow("down with ctrl") << 522u << 0xFF880008u << 0u;
    QTest::newRow("down with left button") << 522u << 0xFF880001u << 0u;
    QTest::newRow("finer delta 60") << 522u << 0x003C0000u << 0u;
    QTest::newRow("two notches") << 522u << 0xFF100000u << 0u;
    QTest::newRow("not a wheel message") << 512u << 0xFF880000u << 0u;
}

void TestWinMsg::wheelPageKey() {
    QFETCH(uint32_t, uMsg);
    QFETCH(uint32_t, wParam);
    QFETCH(uint32_t, key);
    QCOMPARE(wm::wheelPageKey(Msg{uMsg, int32_t(wParam), 0}), key);
}

void TestWinMsg::hitTest_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("zone");
    // Window 100,100 .. 700,530.
    QTest::newRow("5 from left and bottom") << 105 << 525 << 5;
    // Zones run clockwise from 0 at the top to 7 at the top-left, with -1 for none. An edge band
    // reaches 5 pixels inward, so x = 105 is still on the left edge and 106 is not, and a few
    // pixels outward too, as with 96 and 531.
    QTest::newRow("6 from left, 5 from bottom") << 106 << 525 << 4;
    QTest::newRow("top-left corner") << 100 << 100 << 7;
    QTest::newRow("top-right corner") << 697 << 103 << 1;
    QTest::newRow("bottom-right corner") << 700 << 530 << 3;
    QTest::newRow("top edge") << 400 << 102 << 0;
    QTest::newRow("right edge") << 698 << 300 << 2;
    QTest::newRow("bottom edge") << 400 << 531 << 4;
    QTest::newRow("left edge") << 96 << 300 << 6;
    QTest::newRow("inside") << 400 << 300 << -1;
    QTest::newRow("6 inside the left edge") << 106 << 300 << -1;
    // A point well away from the window lies in no zone.
    QTest::newRow("far outside") << 10 << 10 << -1;
}

void TestWinMsg::hitTest() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, zone);
    QCOMPARE(style::hitTest(x, y, style::Rect{100, 100, 700, 530}), zone);
}

void TestWinMsg::zoneShapes() {
    // Opposite zones share a cursor: zone n and zone n + 4 get the same double-headed shape, while
    // zone -1 gets the arrow and no edges.
    const Qt::CursorShape cursors[] = {Qt::SizeVerCursor,   Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                       Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                       Qt::SizeHorCursor,   Qt::SizeFDiagCursor};
    for (int zone = 0; zone < 8; ++zone)
        QCOMPARE(style::cursorFor(zone), cursors[zone]);
    QCOMPARE(style::cursorFor(-1), Qt::ArrowCursor);
    QCOMPARE(style::edgesFor(5), Qt::BottomEdge | Qt::LeftEdge);
    QCOMPARE(style::edgesFor(-1), Qt::Edges());
}

void TestWinMsg::dragRect_data() {
    QTest::addColumn<int>("zone");
    QTest::addColumn<style::Rect>("want");
    // Start 100,100 .. 700,530; cursor at 80, 560.
    QTest::newRow("top") << 0 << style::Rect{100, 560, 700, 530};
    QTest::newRow("top-right") << 1 << style::Rect{100, 560, 80, 530};
    QTest::newRow("right") << 2 << style::Rect{100, 100, 80, 530};
    QTest::newRow("bottom-right") << 3 << style::Rect{100, 100, 80, 560};
    QTest::newRow("bottom") << 4 << style::Rect{100, 100, 700, 560};
    QTest::newRow("bottom-left") << 5 << style::Rect{80, 100, 700, 560};
    QTest::newRow("left") << 6 << style::Rect{80, 100, 700, 530};
    QTest::newRow("top-left") << 7 << style::Rect{80, 560, 700, 530};
}

void TestWinMsg::dragRect() {
    QFETCH(int, zone);
    QFETCH(style::Rect, want);
    const style::Rect got = style::dragRect(zone, style::Rect{100, 100, 700, 530}, 80, 560);
    QVERIFY(got == want);
    // Past the opposite edge the size is 0, never negative.
    const QRect q = got.toQRect();
    // toQRect turns right and bottom into width and height; for the "top" row, 530 - 560 would be
    // -30, so the height is 0.
    QVERIFY(q.width() >= 0 && q.height() >= 0);
    QCOMPARE((style::Rect{100, 100, 700, 530}.toQRect()), QRect(100, 100, 600, 430));
}

void TestWinMsg::stripPlan() {
    // For a width of 9015 and a height of 2895, the plan holds 31 copies of the same 300 by 300
    // source at targetX 300, 600, up to 9300, then two more copies.
    const QVector<style::Copy> plan = style::stripPlan(9015, 2895);
    QCOMPARE(plan.size(), 31 + 2);
    for (int i = 0; i < 31; ++i)
        QVERIFY(plan[i] == (style::Copy{300, 300, 300 * (i + 1)}));
    QCOMPARE(plan[30].targetX, 9300); // wholly outside, cut by the edge
    QVERIFY(plan[31] == (style::Copy{0, 450, 0}));
    // Its targetX is 9015 - 1000, and its first field is 2895 - 1000.
    QVERIFY(plan[32] == (style::Copy{1895, 1000, 8015}));
    QCOMPARE(style::captionX, 120);
    QCOMPARE(style::captionY, 100);
}

QTEST_GUILESS_MAIN(TestWinMsg)
#include "tst_winmsg.moc"

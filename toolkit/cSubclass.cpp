/*
 * Maps the Qt events of subclassed windows to messages and back. eventFilter builds EventFacts
 * with factsOf, turns them into a Msg with wm::fromEvent, and runs the before point through
 * dispatch, which checks the window's record in m_records and raises MsgCome through
 * zSubclass_Proc. A handled message swallows the event. A changed mouse or key message gets a
 * replacement from eventOf, which is sent to the window in place of the original, and m_forwarding
 * marks the sent event so the filter lets it pass before the after point runs. m_windows holds
 * each watched widget once, however many records it has.
 */
#include "toolkit/cSubclass.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindowStateChangeEvent>
#include <memory>

namespace {

// The widget's address serves as the window number stored in the records.
quintptr handle(const QWidget* w) {
    return reinterpret_cast<quintptr>(w);
}

// Only the fields of the event's kind are filled; the rest keep their defaults.
wm::EventFacts factsOf(QWidget* w, QEvent* e) {
    wm::EventFacts f;
    f.type = e->type();
    f.spontaneous = e->spontaneous();
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        f.button = me->button();
        f.buttons = me->buttons();
        f.modifiers = me->modifiers();
        f.pos = me->position().toPoint();
        break;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        f.buttons = we->buttons();
        f.modifiers = we->modifiers();
        f.pos = we->position().toPoint();
        f.wheelDelta = we->angleDelta().y();
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        f.key = ke->key();
        f.modifiers = ke->modifiers();
        break;
    }
    case QEvent::WindowStateChange:
        // State and activation are read from the widget after the change, not from the event.
        f.minimizedNow = w->windowState() & Qt::WindowMinimized;
        break;
    case QEvent::ActivationChange:
        f.activeNow = w->isActiveWindow();
        break;
    case QEvent::Move:
        f.pos = w->pos();
        break;
    case QEvent::Resize:
        // A resize carries the new width and height in pos.
        f.pos = QPoint(w->width(), w->height());
        break;
    default:
        break;
    }
    return f;
}

// The Qt event a changed mouse or key message stands for; null for others.
std::unique_ptr<QEvent> eventOf(QWidget* w, const wm::Msg& m) {
    // lParam holds the client position; the global position is recomputed from the widget.
    const QPointF local = wm::unpackPoint(m.lParam);
    const QPointF global = w->mapToGlobal(local);
    const auto keys = uint32_t(m.wParam);
    auto mouse = [&](QEvent::Type type, Qt::MouseButton button) {
        return std::make_unique<QMouseEvent>(type, local, global, button, wm::buttonsOf(keys),
                                             wm::modifiersOf(keys));
    };
    switch (m.uMsg) {
    case wm::MOUSEMOVE:
        return mouse(QEvent::MouseMove, Qt::NoButton);
    case wm::LBUTTONDOWN:
        return mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    case wm::LBUTTONUP:
        return mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    case wm::LBUTTONDBLCLK:
        return mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
    case wm::RBUTTONDOWN:
        return mouse(QEvent::MouseButtonPress, Qt::RightButton);
    case wm::RBUTTONUP:
        return mouse(QEvent::MouseButtonRelease, Qt::RightButton);
    case wm::RBUTTONDBLCLK:
        return mouse(QEvent::MouseButtonDblClick, Qt::RightButton);
    case wm::MBUTTONDOWN:
        return mouse(QEvent::MouseButtonPress, Qt::MiddleButton);
    case wm::MBUTTONUP:
        return mouse(QEvent::MouseButtonRelease, Qt::MiddleButton);
    case wm::MBUTTONDBLCLK:
        return mouse(QEvent::MouseButtonDblClick, Qt::MiddleButton);
    case wm::KEYDOWN:
    case wm::KEYUP:
        // Only the key is rebuilt from wParam; the modifiers are not carried over.
        return std::make_unique<QKeyEvent>(m.uMsg == wm::KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease,
                                           wm::qtKey(keys), Qt::NoModifier);
    default:
        return nullptr;
    }
}

} // namespace

cSubclass::cSubclass(QObject* parent) : QObject(parent) {}

cSubclass::~cSubclass() {
    SubclassStopAll();
}

void cSubclass::zSubclass_Proc(bool bBefore, bool& bHandled, int32_t& lReturn, QWidget*& lng_hWnd,
                               uint32_t& uMsg, int32_t& wParam, int32_t& lParam) {
    Q_EMIT MsgCome(bBefore, bHandled, lReturn, lng_hWnd, uMsg, wParam, lParam);
}

bool cSubclass::AddWindowMsgs(QWidget* hwnd) {
    if (!hwnd) return true;
    SubclassStart(hwnd);
    // Registers every message at the before point only, so the after table of these windows
    // reports nothing.
    AddMsg(hwnd, wm::ALL_MESSAGES, wm::BEFORE);
    return true;
}

bool cSubclass::DeleteWindowMsg(QWidget*) {
    return false;
}

void cSubclass::release() {
    SubclassStopAll();
    disconnect(this, &cSubclass::MsgCome, nullptr, nullptr);
    deleteLater();
}

int cSubclass::SubclassStart(QWidget* hwnd) {
    // A window started twice gets a second record, but the filter and the destroyed connection are
    // made only once, guarded by m_windows.
    const int n = m_records.start(handle(hwnd));
    if (!m_windows.contains(hwnd)) {
        m_windows.append(hwnd);
        hwnd->installEventFilter(this);
        // On destruction every record of the window is freed, and removeAll(nullptr) drops entries
        // whose widget has gone.
        connect(hwnd, &QObject::destroyed, this, [this, hwnd] {
            while (m_records.stop(handle(hwnd))) {
            }
            m_windows.removeAll(nullptr);
        });
    }
    // Work-area changes of the primary screen become SETTINGCHANGE for every window;
    // UniqueConnection keeps it to one connection across starts.
    if (QScreen* s = QGuiApplication::primaryScreen())
        connect(s, &QScreen::availableGeometryChanged, this, &cSubclass::dispatchSettingChange,
                Qt::UniqueConnection);
    return n;
}

void cSubclass::SubclassStop(QWidget* hwnd) {
    // Frees one record; the filter and the connection are removed only when the window has no
    // record left.
    if (!m_records.stop(handle(hwnd))) return;
    if (!m_records.find(handle(hwnd))) {
        m_windows.removeAll(hwnd);
        hwnd->removeEventFilter(this);
        disconnect(hwnd, &QObject::destroyed, this, nullptr);
    }
}

void cSubclass::SubclassStopAll() {
    // Each iteration on a live window frees that window's first record, which may lie in a
    // different slot than i, so every record is free at the end.
    for (int i = int(m_records.records.size()) - 1; i >= 0; --i) {
        const quintptr h = m_records.records[i].hwnd;
        if (h == 0) continue;
        // Only windows still alive are touched; a destroyed one just frees its record.
        QWidget* w = nullptr;
        for (const auto& p : m_windows)
            if (handle(p.data()) == h) w = p.data();
        if (w)
            SubclassStop(w);
        else
            m_records.records[i] = wm::WindowRecord{};
    }
}

void cSubclass::AddMsg(QWidget* hwnd, int32_t uMsg, int points) {
    m_records.addMsg(handle(hwnd), uMsg, points);
}

void cSubclass::DelMsg(QWidget* hwnd, int32_t uMsg, int points) {
    m_records.delMsg(handle(hwnd), uMsg, points);
}

bool cSubclass::dispatch(bool before, QWidget* w, wm::Msg& msg, int32_t& lReturn) {
    const wm::WindowRecord* r = m_records.find(handle(w));
    if (!r) return false;
    // The before or the after table of that record decides whether the message is reported.
    if (!(before ? r->before : r->after).reports(msg.uMsg)) return false;
    bool handled = false;
    QWidget* target = w;
    // m_depth counts callbacks in progress, and it nests when a handler sends events that are
    // filtered again.
    ++m_depth;
    zSubclass_Proc(before, handled, lReturn, target, msg.uMsg, msg.wParam, msg.lParam);
    --m_depth;
    return handled;
}

void cSubclass::dispatchSettingChange() {
    // Iterates over a copy, since a handler may start or stop windows and change m_windows.
    for (const auto& p : QList<QPointer<QWidget>>(m_windows)) {
        if (!p) continue;
        wm::Msg m{wm::SETTINGCHANGE, 0, 0};
        int32_t ret = 0;
        dispatch(true, p.data(), m, ret);
        // The after point runs only if the window survived the before point.
        if (p) dispatch(false, p.data(), m, ret);
    }
}

bool cSubclass::eventFilter(QObject* watched, QEvent* event) {
    // An event that the filter itself is sending passes untouched, so the window's own handling
    // runs once.
    if (event == m_forwarding || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    const wm::WindowRecord* r = m_records.find(handle(w));
    if (!r) return false;
    const std::optional<wm::Msg> original = wm::fromEvent(factsOf(w, event));
    if (!original) return false;
    // Read before the owner runs, so a change the callback makes to the table does not alter this
    // event.
    const bool wantsAfter = r->after.reports(original->uMsg);

    wm::Msg msg = *original;
    int32_t lReturn = 0;
    // The owner's handler may destroy the window, and alive detects that.
    QPointer<QWidget> alive(w);
    if (dispatch(true, w, msg, lReturn)) return true;
    if (!alive) return true;

    // A changed mouse or key message reaches the window as changed; so does any
    // message with an after point, whose handling must be over before it runs.
    std::unique_ptr<QEvent> replacement;
    // Msg equality compares all three values; a change to any of them asks for a replacement, but
    // eventOf builds one only for mouse and key messages.
    if (!(msg == *original)) replacement = eventOf(w, msg);
    if (!replacement && !wantsAfter) return false;
    // Without a replacement, the original event is sent again so that the after point follows the
    // window's handling.
    QEvent* toSend = replacement ? replacement.get() : event;
    // The previous marker is restored afterwards so that an outer forwarding still passes.
    QEvent* previous = m_forwarding;
    m_forwarding = toSend;
    QCoreApplication::sendEvent(w, toSend);
    m_forwarding = previous;
    if (alive && m_records.find(handle(w))) dispatch(false, w, msg, lReturn);
    // The event has already been delivered through sendEvent, and returning true stops a second
    // delivery.
    return true;
}

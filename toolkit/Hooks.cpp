#include "toolkit/Hooks.h"

#include "toolkit/WinMsg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMap>
#include <QWheelEvent>

namespace {

// An event that nobody took travels up to the parents of its first receiver as
// the same event object; the procedures act on its first delivery only.
class FirstDelivery {
public:
    bool isFirst(QWidget* receiver, const QEvent* event) {
        const bool repeat = event == m_event && m_receiver && receiver != m_receiver.data() &&
                            receiver->isAncestorOf(m_receiver.data());
        m_event = event;
        m_receiver = receiver;
        return !repeat;
    }

private:
    const QEvent* m_event = nullptr;
    QPointer<QWidget> m_receiver;
};

} // namespace

namespace Mouse {

QPointer<QWidget> oldGridWndProc;

namespace {

// The wheel procedure: sees every wheel event of the program and acts on
// those that reach the window it serves, once per event (a wheel event that
// nobody takes travels up to the parents as the same event).
class WheelWndProc : public QObject {
public:
    QPointer<QWidget> window;
    FirstDelivery first;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !window || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() != window) return false;
        if (!first.isFirst(w, event)) return false;
        auto* we = static_cast<QWheelEvent*>(event);
        const wm::Msg m{wm::MOUSEWHEEL,
                        int32_t((uint32_t(uint16_t(int16_t(we->angleDelta().y()))) << 16) |
                                wm::mouseKeys(we->buttons(), we->modifiers())),
                        0};
        const uint32_t vk = wm::wheelPageKey(m);
        if (vk != 0 && we->angleDelta().x() == 0) {
            QWidget* focus = QApplication::focusWidget();
            if (focus) {
                const int key = wm::qtKey(vk);
                QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
                QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
            }
        }
        return false;
    }
};

WheelWndProc& wheelProc() {
    static auto* proc = new WheelWndProc;
    return *proc;
}

} // namespace

void installWheelWndProc(QWidget* window) {
    oldGridWndProc = window;
    WheelWndProc& proc = wheelProc();
    proc.window = window;
    qApp->installEventFilter(&proc);
}

void removeWheelWndProc(QWidget* window) {
    WheelWndProc& proc = wheelProc();
    if (proc.window != window) return;
    proc.window = nullptr;
    qApp->removeEventFilter(&proc);
}

} // namespace Mouse

namespace bas_hook {

int32_t keyboardHookHandle = 0;

namespace {

class KeyboardHookProc : public QObject {
public:
    explicit KeyboardHookProc(std::function<void()> action) : m_action(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape || !watched->isWidgetType()) return false;
        if (!m_first.isFirst(static_cast<QWidget*>(watched), event)) return false;
        if (m_action) {
            auto action = m_action; // the action may remove this hook
            action();
        }
        return false;
    }

private:
    std::function<void()> m_action;
    FirstDelivery m_first;
};

QMap<int32_t, KeyboardHookProc*>& hooks() {
    static QMap<int32_t, KeyboardHookProc*> h;
    return h;
}

} // namespace

int32_t SetWindowsHookEx(std::function<void()> onEscape) {
    static int32_t next = 0;
    auto* proc = new KeyboardHookProc(std::move(onEscape));
    qApp->installEventFilter(proc);
    hooks().insert(++next, proc);
    return next;
}

bool UnhookWindowsHookEx(int32_t handle) {
    KeyboardHookProc* proc = hooks().take(handle);
    if (!proc) return false;
    qApp->removeEventFilter(proc);
    proc->deleteLater();
    return true;
}

} // namespace bas_hook

#pragma once
// Watches the messages of a window the object does not own. For each
// subclassed window an event filter turns the window's own events into the
// messages of WinMsg.h and, for the messages registered for that window,
// hands them to the owner through MsgCome before the window's own handling
// (bBefore true) and after it (bBefore false).
//
// At the before point the owner may set bHandled, so the window never sees the
// message, or change the message values, so the window sees the changed
// mouse or key message. Releasing the object from inside one of its own
// events is safe: release() ends every subclass at once (no further
// callbacks) and the object is deleted after the event has returned.

#include "toolkit/WinMsg.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class cSubclass : public QObject {
    Q_OBJECT
public:
    explicit cSubclass(QObject* parent = nullptr);
    ~cSubclass() override;

    // The entry the window filters call; it raises MsgCome with the same values.
    void zSubclass_Proc(bool bBefore, bool& bHandled, int32_t& lReturn, QWidget*& lng_hWnd, uint32_t& uMsg,
                        int32_t& wParam, int32_t& lParam);

    // Subclasses the window and reports every one of its messages before its own handling.
    bool AddWindowMsgs(QWidget* hwnd);
    // Changes nothing: a window stays subclassed until the object is released.
    bool DeleteWindowMsg(QWidget* hwnd);

    // Ends every subclass now and deletes the object once control is back in the event loop.
    void release();

    // How many of this object's callbacks are running (tests).
    int runningCallbacks() const { return m_depth; }

Q_SIGNALS:
    void MsgCome(bool bBefore, bool& bHandled, int32_t& lReturn, QWidget*& lng_hWnd, uint32_t& uMsg,
                 int32_t& wParam, int32_t& lParam);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int SubclassStart(QWidget* hwnd);
    void SubclassStop(QWidget* hwnd);
    void SubclassStopAll();
    void AddMsg(QWidget* hwnd, int32_t uMsg, int points);
    void DelMsg(QWidget* hwnd, int32_t uMsg, int points);

    // Runs one dispatch point; true when the owner marked the message handled.
    bool dispatch(bool before, QWidget* w, wm::Msg& msg, int32_t& lReturn);
    void dispatchSettingChange();

    wm::SubclassRecords m_records;
    QList<QPointer<QWidget>> m_windows;
    QEvent* m_forwarding = nullptr;
    int m_depth = 0;
};

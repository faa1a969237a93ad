#pragma once
// Desktop-wide hot keys on X11: each combination is grabbed on the root
// window of the program's own X connection, together with its Caps Lock and
// Num Lock variants, so it fires whatever window has the focus and whatever
// lock keys are on. Without an X display (another Qt platform, no server)
// every grab is refused.

#include "settings/HotKeyGrab.h"

#include <memory>
#include <vector>

class QSocketNotifier;
struct _XDisplay;

class GlobalHotKey : public HotKeyGrab {
public:
    GlobalHotKey();
    ~GlobalHotKey() override;

    bool grab(int id, int virtualKey, int modifiers) override;
    void release(int id) override;
    void setListening(bool on) override;

    // The X key symbol of a virtual-key code; 0 for a code without one.
    static unsigned long keysymOf(int virtualKey);

private:
    struct Grabbed {
        int id;
        unsigned keycode;
        unsigned modifiers; // X modifier mask: Control, Mod1 (Alt), Shift
    };

    void ungrabVariants(unsigned keycode, unsigned modifiers);
    unsigned numLockMask() const;
    void readEvents(bool deliver);

    _XDisplay* m_display = nullptr;
    unsigned long m_root = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<Grabbed> m_grabbed;
    bool m_listening = false;
};

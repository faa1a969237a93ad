#pragma once
// What the hot-key registry needs of the desktop: grab a key combination for
// the whole desktop under an identifier, release it, and report presses of
// grabbed combinations while listening.

#include <functional>

class HotKeyGrab {
public:
    // Modifier bits of a combination.
    static constexpr int modAlt = 1;
    static constexpr int modCtrl = 2;
    static constexpr int modShift = 4;

    virtual ~HotKeyGrab() = default;

    // Grabs virtual-key code `virtualKey` with `modifiers` under `id`; false
    // when the desktop refuses (taken by another program, no such key, no
    // desktop), in which case nothing stays grabbed for it.
    virtual bool grab(int id, int virtualKey, int modifiers) = 0;
    // Releases the combination grabbed under `id`; an unknown id does nothing.
    virtual void release(int id) = 0;
    // While listening, each press of a grabbed combination calls `pressed`
    // with its id. Presses made while not listening are lost.
    virtual void setListening(bool on) = 0;

    std::function<void(int id)> pressed;
};

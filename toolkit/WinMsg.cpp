/*
 * Converts the facts of Qt input and window events into message records (number, wParam, lParam)
 * named after the Win32 ones. Helpers convert key codes, button and modifier flags, and points
 * packed into 16-bit halves in both directions. MsgTable holds the set of message numbers a window
 * reports. SubclassRecords keeps one slot per window handle with a table for the before point and
 * one for the after point.
 */
#include "toolkit/WinMsg.h"

namespace wm {

namespace {
struct KeyPair {
    int qt;
    uint32_t vk;
};
// Return and Enter both give 13, so qtKey(13) gives Key_Return, the first match.
constexpr KeyPair keyTable[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},    {Qt::Key_Pause, 19},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},   {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},    {Qt::Key_Left, 37},   {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},    {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
};

uint32_t pressMsg(Qt::MouseButton b, QEvent::Type type) {
    // The kind is added to the button's down message: 0 for press, 1 for release, 2 for double
    // click. The release and double-click messages are taken to be the next two numbers after each
    // down message. Unknown buttons give 0, which fromEvent drops.
    const int kind = type == QEvent::MouseButtonPress ? 0 : type == QEvent::MouseButtonRelease ? 1 : 2;
    switch (b) {
    case Qt::LeftButton:
        return LBUTTONDOWN + kind;
    case Qt::RightButton:
        return RBUTTONDOWN + kind;
    case Qt::MiddleButton:
        return MBUTTONDOWN + kind;
    default:
        return 0;
    }
}
} // namespace

uint32_t virtualKey(int key) {
    for (const auto& p : keyTable)
        if (p.qt == key) return p.vk;
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return uint32_t(key);
    // F1 to F24 map to 112 to 135, the range qtKey accepts back.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return uint32_t(112 + (key - Qt::Key_F1));
    return 0;
}

int qtKey(uint32_t vk) {
    for (const auto& p : keyTable)
        if (p.vk == vk) return p.qt;
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return int(vk);
    if (vk >= 112 && vk < 136) return Qt::Key_F1 + int(vk - 112);
    return 0;
}

uint32_t mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uint32_t k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) k |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

Qt::MouseButtons buttonsOf(uint32_t keys) {
    Qt::MouseButtons b;
    if (keys & MK_LBUTTON) b |= Qt::LeftButton;
    if (keys & MK_RBUTTON) b |= Qt::RightButton;
    if (keys & MK_MBUTTON) b |= Qt::MiddleButton;
    return b;
}

Qt::KeyboardModifiers modifiersOf(uint32_t keys) {
    Qt::KeyboardModifiers m;
    if (keys & MK_SHIFT) m |= Qt::ShiftModifier;
    if (keys & MK_CONTROL) m |= Qt::ControlModifier;
    return m;
}

int32_t packPoint(QPoint p) {
    // x goes in the low half and y in the high half, each cut to signed 16 bits: (-1,2) packs to
    // 0x0002FFFF. unpackPoint sign-extends it back to (-1,2). Coordinates beyond ±32767 wrap.
    return int32_t((uint32_t(uint16_t(int16_t(p.y()))) << 16) | uint16_t(int16_t(p.x())));
}

QPoint unpackPoint(int32_t lParam) {
    return {int16_t(uint32_t(lParam) & 0xFFFF), int16_t(uint32_t(lParam) >> 16)};
}

std::optional<Msg> fromEvent(const EventFacts& e) {
    switch (e.type) {
    case QEvent::MouseMove:
        return Msg{MOUSEMOVE, int32_t(mouseKeys(e.buttons, e.modifiers)), packPoint(e.pos)};
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const uint32_t m = pressMsg(e.button, e.type);
        if (!m) return std::nullopt;
        return Msg{m, int32_t(mouseKeys(e.buttons, e.modifiers)), packPoint(e.pos)};
    }
    case QEvent::Wheel: {
        const uint32_t keys = mouseKeys(e.buttons, e.modifiers);
        // The wheel delta goes in the high word and the key flags in the low word: -120 with no
        // keys gives 0xFF880000, which is what wheelPageKey looks for.
        return Msg{MOUSEWHEEL, int32_t((uint32_t(uint16_t(int16_t(e.wheelDelta))) << 16) | keys),
                   packPoint(e.pos)};
    }
    case QEvent::KeyPress:
        return Msg{KEYDOWN, int32_t(virtualKey(e.key)), 0};
    case QEvent::KeyRelease:
        return Msg{KEYUP, int32_t(virtualKey(e.key)), 0};
    case QEvent::Close:
        // Only the window system's close request is the system Close command;
        // a close the program asks for itself is not.
        if (!e.spontaneous) return std::nullopt;
        return Msg{SYSCOMMAND, int32_t(SC_CLOSE), 0};
    case QEvent::WindowStateChange:
        if (!e.minimizedNow) return std::nullopt;
        return Msg{SYSCOMMAND, int32_t(SC_MINIMIZE), 0};
    case QEvent::ThemeChange:
    case QEvent::ApplicationFontChange:
        return Msg{SETTINGCHANGE, 0, 0};
    case QEvent::Move:
        return Msg{MOVE, 0, packPoint(e.pos)};
    case QEvent::Resize:
        return Msg{SIZE, 0, packPoint(e.pos)};
    case QEvent::ActivationChange:
        return Msg{ACTIVATE, e.activeNow ? 1 : 0, 0};
    case QEvent::FocusIn:
        return Msg{SETFOCUS, 0, 0};
    case QEvent::FocusOut:
        return Msg{KILLFOCUS, 0, 0};
    default:
        return std::nullopt;
    }
}

// A negative count means every message is reported. Removed entries are zeroed and reused before
// the list grows.
void MsgTable::add(int32_t msg) {
    if (msg == ALL_MESSAGES) {
        count = -1;
        return;
    }
    // remove of a single message also finds nothing to clear here, so only remove(ALL_MESSAGES)
    // leaves this state.
    if (count < 0) return; // every message is reported already
    for (int32_t i = 0; i < count; ++i)
        if (entries[i] == uint32_t(msg)) return;
    for (int32_t i = 0; i < count; ++i) {
        if (entries[i] == 0) {
            entries[i] = uint32_t(msg);
            return;
        }
    }
    // After remove(ALL_MESSAGES) the old entries stay allocated and are overwritten from index 0.
    if (entries.size() <= count) entries.resize(count + 1);
    entries[count++] = uint32_t(msg);
}

void MsgTable::remove(int32_t msg) {
    if (msg == ALL_MESSAGES) {
        count = 0;
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (entries[i] == uint32_t(msg)) {
            entries[i] = 0;
            return;
        }
    }
}

bool MsgTable::reports(uint32_t msg) const {
    if (count == 0) return false;
    if (count < 0) return true;
    for (int32_t i = 0; i < count && i < entries.size(); ++i)
        if (entries[i] == msg && msg != 0) return true;
    return false;
}

int SubclassRecords::start(quintptr hwnd) {
    int n = -1;
    // The search runs from the end, so the last free slot is reused. Records never shrink, so the
    // returned index keeps pointing at the slot.
    for (int i = int(records.size()) - 1; i >= 0; --i) {
        if (records[i].hwnd == 0) {
            n = i;
            break;
        }
    }
    if (n < 0) {
        records.append(WindowRecord{});
        n = int(records.size()) - 1;
    }
    records[n] = WindowRecord{};
    records[n].hwnd = hwnd;
    return n;
}

bool SubclassRecords::stop(quintptr hwnd) {
    WindowRecord* r = find(hwnd);
    if (!r) return false;
    *r = WindowRecord{};
    return true;
}

WindowRecord* SubclassRecords::find(quintptr hwnd) {
    // 0 marks a free record, so it never matches.
    if (hwnd == 0) return nullptr;
    for (auto& r : records)
        if (r.hwnd == hwnd) return &r;
    return nullptr;
}

void SubclassRecords::addMsg(quintptr hwnd, int32_t msg, int points) {
    WindowRecord* r = find(hwnd);
    if (!r) return;
    // BEFORE and AFTER are bit flags and may both be set.
    if (points & BEFORE) r->before.add(msg);
    if (points & AFTER) r->after.add(msg);
}

void SubclassRecords::delMsg(quintptr hwnd, int32_t msg, int points) {
    WindowRecord* r = find(hwnd);
    if (!r) return;
    if (points & BEFORE) r->before.remove(msg);
    if (points & AFTER) r->after.remove(msg);
}

uint32_t wheelPageKey(const Msg& m) {
    if (m.uMsg != MOUSEWHEEL) return 0;
    const uint32_t w = uint32_t(m.wParam);
    // Only a wheel turn with no button or modifier flags counts, and only by exactly one notch. A
    // downward turn (-120) gives VK_NEXT, the page-down key; an upward turn gives VK_PRIOR.
    if ((w & 0xFFFF) != 0) return 0;
    const int16_t delta = int16_t(w >> 16);
    if (delta == -120) return VK_NEXT;
    if (delta == 120) return VK_PRIOR;
    return 0;
}

} // namespace wm

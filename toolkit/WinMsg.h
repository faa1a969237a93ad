#pragma once
// The window messages that the subclassing object hands its owner, numbered
// as the window procedures of the original desktop numbered them, and the
// per-window message tables that decide which of them are reported.

#include <QEvent>
#include <QPoint>
#include <QVector>
#include <cstdint>
#include <optional>

namespace wm {

// Message numbers.
inline constexpr uint32_t MOVE = 3;
inline constexpr uint32_t SIZE = 5;
inline constexpr uint32_t ACTIVATE = 6;
inline constexpr uint32_t SETFOCUS = 7;
inline constexpr uint32_t KILLFOCUS = 8;
inline constexpr uint32_t SETTINGCHANGE = 26;
inline constexpr uint32_t KEYDOWN = 256;
inline constexpr uint32_t KEYUP = 257;
inline constexpr uint32_t SYSCOMMAND = 274;
inline constexpr uint32_t MOUSEMOVE = 512;
inline constexpr uint32_t LBUTTONDOWN = 513;
inline constexpr uint32_t LBUTTONUP = 514;
inline constexpr uint32_t LBUTTONDBLCLK = 515;
inline constexpr uint32_t RBUTTONDOWN = 516;
inline constexpr uint32_t RBUTTONUP = 517;
inline constexpr uint32_t RBUTTONDBLCLK = 518;
inline constexpr uint32_t MBUTTONDOWN = 519;
inline constexpr uint32_t MBUTTONUP = 520;
inline constexpr uint32_t MBUTTONDBLCLK = 521;
inline constexpr uint32_t MOUSEWHEEL = 522;

// System commands (wParam of SYSCOMMAND, low four bits cleared).
inline constexpr uint32_t SC_MINIMIZE = 0xF020;
inline constexpr uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr uint32_t SC_CLOSE = 0xF060;
inline constexpr uint32_t SC_RESTORE = 0xF120;

// Key and button state bits of a mouse message's wParam.
inline constexpr uint32_t MK_LBUTTON = 0x0001;
inline constexpr uint32_t MK_RBUTTON = 0x0002;
inline constexpr uint32_t MK_SHIFT = 0x0004;
inline constexpr uint32_t MK_CONTROL = 0x0008;
inline constexpr uint32_t MK_MBUTTON = 0x0010;

// Virtual key codes used by the program.
inline constexpr uint32_t VK_ESCAPE = 27;
inline constexpr uint32_t VK_PRIOR = 33; // Page Up
inline constexpr uint32_t VK_NEXT = 34;  // Page Down

struct Msg {
    uint32_t uMsg = 0;
    int32_t wParam = 0;
    int32_t lParam = 0;
    bool operator==(const Msg&) const = default;
};

// What the filter knows of one Qt event, in plain values.
struct EventFacts {
    QEvent::Type type = QEvent::None;
    Qt::MouseButton button = Qt::NoButton;   // the button pressed or released
    Qt::MouseButtons buttons = Qt::NoButton; // the buttons held
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int key = 0;              // Qt::Key of a key event
    QPoint pos;               // client position of a mouse event, pixels
    int wheelDelta = 0;       // vertical angle delta of a wheel event
    bool spontaneous = false; // the event came from the window system
    bool minimizedNow = false;
    bool activeNow = false; // activation change: the window is now active
};

// The message a Qt event stands for; nothing for events without one.
std::optional<Msg> fromEvent(const EventFacts& e);

// Qt key <-> virtual key code (0 for keys without a code here).
uint32_t virtualKey(int qtKey);
int qtKey(uint32_t virtualKey);
// Mouse wParam bits from buttons and modifiers, and back.
uint32_t mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
Qt::MouseButtons buttonsOf(uint32_t keys);
Qt::KeyboardModifiers modifiersOf(uint32_t keys);
// A client position packed into lParam (low word x, high word y, each signed 16-bit), and back.
int32_t packPoint(QPoint p);
QPoint unpackPoint(int32_t lParam);

// Dispatch points, a bit set.
inline constexpr int AFTER = 1;
inline constexpr int BEFORE = 2;
inline constexpr int32_t ALL_MESSAGES = -1;

// The message table of one dispatch point: count 0 reports nothing, -1 every
// message, n the messages among the first n entries; a 0 entry is a free slot.
struct MsgTable {
    QVector<uint32_t> entries;
    int32_t count = 0;

    void add(int32_t msg);
    void remove(int32_t msg);
    bool reports(uint32_t msg) const;
};

// The subclassed windows of one object: records numbered from 0; a record
// whose window is 0 is free and taken again by the next start.
struct WindowRecord {
    quintptr hwnd = 0;
    MsgTable after;
    MsgTable before;
};

struct SubclassRecords {
    QVector<WindowRecord> records;

    // Takes a record for the window (the highest free one, else a new last
    // one) and answers its number. A window started twice gets two records.
    int start(quintptr hwnd);
    // Frees the window's first record; false when it has none.
    bool stop(quintptr hwnd);
    WindowRecord* find(quintptr hwnd);
    void addMsg(quintptr hwnd, int32_t msg, int points);
    void delMsg(quintptr hwnd, int32_t msg, int points);
};

// The key a single wheel notch stands for: Page Down for one notch towards the
// user, Page Up for one notch away, with no key or button held; 0 otherwise.
uint32_t wheelPageKey(const Msg& m);

} // namespace wm

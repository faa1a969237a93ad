#pragma once
// Hot-key texts: the display name of a key combination and the stored form
// "code,ctrl,alt,shift" (flags -1 held, 0 not held).

#include <QString>
#include <Qt>
#include <optional>

namespace hotkey {

inline const QString noKeyTag = QStringLiteral("46,0,0,0");
inline const QString noKeyText = QStringLiteral("(空)");
inline const QString needModifierText = QStringLiteral("(热键至少需要一个控制键)");

struct Combo {
    int code = 46;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

QString GetHotKeyName(int code, bool ctrl, bool alt, bool shift);
QString tagOf(const Combo& c);
// A stored form that does not split into four whole numbers gives nullopt.
std::optional<Combo> parseTag(const QString& tag);

// The virtual-key code of a Qt key (keypad keys apart), the code the stored
// form keeps; 0 for a key without one.
int virtualKeyOf(int qtKey, bool keypad);
// The combination of a key pressed in a hot-key box.
Combo comboOfKeyPress(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace hotkey

/*
 * Translates hot keys between three forms: the display name in a hot-key box, the stored text
 * "code,ctrl,alt,shift", and the virtual-key code of a Qt key press. comboOfKeyPress builds a
 * Combo from a press, GetHotKeyName names it, and tagOf and parseTag carry it to and from the
 * settings file.
 */
#include "settings/HotKeyName.h"

#include <QStringList>

namespace hotkey {

QString GetHotKeyName(int code, bool ctrl, bool alt, bool shift) {
    // Codes 46 and 8, which are Delete and Backspace in virtualKeyOf's table, mean no key,
    // whatever modifiers are held.
    if (code == 46 || code == 8) return noKeyText;
    QString text;
    if (ctrl) text = QStringLiteral("Ctrl");
    if (alt) text += text.isEmpty() ? QStringLiteral("Alt") : QStringLiteral(" + Alt");
    if (shift) text += text.isEmpty() ? QStringLiteral("Shift") : QStringLiteral(" + Shift");
    // A combination without Ctrl, Alt or Shift is named only by the warning text, whatever its
    // key.
    if (text.isEmpty()) return needModifierText;
    // Codes 112 to 124 are named F1 to F13; for example, Ctrl with 113 gives "Ctrl + F2".
    if (code >= 112 && code <= 124) return text + QStringLiteral(" + F") + QString::number(code - 111);
    // Letter and digit codes equal their ASCII characters, so Ctrl+Alt with 65 gives "Ctrl + Alt +
    // A".
    if ((code >= 65 && code <= 90) || (code >= 48 && code <= 57))
        return text + QStringLiteral(" + ") + QChar(code);
    // Any other code is named by its modifiers alone; for example, Shift with 32 gives "Shift".
    return text;
}

QString tagOf(const Combo& c) {
    auto flag = [](bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); };
    // For example, code 65 with only Ctrl held is stored as "65,-1,0,0".
    return QStringLiteral("%1,%2,%3,%4").arg(c.code).arg(flag(c.ctrl), flag(c.alt), flag(c.shift));
}

std::optional<Combo> parseTag(const QString& tag) {
    const QStringList parts = tag.split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // Any nonzero flag counts as held, so "1" reads the same as "-1". The code is not
    // range-checked.
    return Combo{n[0], n[1] != 0, n[2] != 0, n[3] != 0};
}

} // namespace hotkey

namespace hotkey {

int virtualKeyOf(int qtKey, bool keypad) {
    if (keypad) {
        // Keypad digits map to 96 to 105; for example, keypad 3 gives 99.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Comma:
            return 108; // the keypad separator
        case Qt::Key_Slash:
            return 111;
        default:
            break; // keypad navigation keys and Enter are the main keys' codes
        }
    }
    // This relies on Qt::Key_A to Key_Z being contiguous; Key_0 to Key_9 and F1 to F24 (112 to
    // 135) are handled the same way below.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    // Digits and punctuation typed with Shift arrive as the shifted character
    // (US layout); the code is the key's.
    static const std::pair<int, int> table[] = {
        {Qt::Key_Backspace, 8},    {Qt::Key_Tab, 9},
        {Qt::Key_Backtab, 9},      {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
        {Qt::Key_Pause, 19},       {Qt::Key_CapsLock, 20},
        {Qt::Key_Escape, 27},      {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},         {Qt::Key_Home, 36},
        {Qt::Key_Left, 37},        {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
        {Qt::Key_Print, 44},       {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46},      {Qt::Key_Meta, 91},
        {Qt::Key_Menu, 93},        {Qt::Key_NumLock, 144},
        {Qt::Key_ScrollLock, 145}, {Qt::Key_ParenRight, 48},
        {Qt::Key_Exclam, 49},      {Qt::Key_At, 50},
        {Qt::Key_NumberSign, 51},  {Qt::Key_Dollar, 52},
        {Qt::Key_Percent, 53},     {Qt::Key_AsciiCircum, 54},
        {Qt::Key_Ampersand, 55},   {Qt::Key_Asterisk, 56},
        {Qt::Key_ParenLeft, 57},   {Qt::Key_Semicolon, 186},
        {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},
        {Qt::Key_Plus, 187},       {Qt::Key_Comma, 188},
        {Qt::Key_Less, 188},       {Qt::Key_Minus, 189},
        {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
        {Qt::Key_Greater, 190},    {Qt::Key_Slash, 191},
        {Qt::Key_Question, 191},   {Qt::Key_QuoteLeft, 192},
        {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
        {Qt::Key_BraceLeft, 219},  {Qt::Key_Backslash, 220},
        {Qt::Key_Bar, 220},        {Qt::Key_BracketRight, 221},
        {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
        {Qt::Key_QuoteDbl, 222},
    };
    // This is a linear search where the first match wins. Keypad keys not listed in the switch
    // fall through to here; for example, keypad Enter gives 13.
    for (const auto& [key, code] : table)
        if (key == qtKey) return code;
    return 0;
}

// For example, pressing Ctrl alone gives code 17 with ctrl set, which is named just "Ctrl".
Combo comboOfKeyPress(int qtKey, Qt::KeyboardModifiers modifiers) {
    // A modifier key counts as held in its own press, whether or not the
    // platform reports it so.
    return Combo{virtualKeyOf(qtKey, modifiers.testFlag(Qt::KeypadModifier)),
                 modifiers.testFlag(Qt::ControlModifier) || qtKey == Qt::Key_Control,
                 modifiers.testFlag(Qt::AltModifier) || qtKey == Qt::Key_Alt,
                 modifiers.testFlag(Qt::ShiftModifier) || qtKey == Qt::Key_Shift};
}

} // namespace hotkey

#include "settings/HotKeyName.h"

#include <QStringList>

namespace hotkey {

QString GetHotKeyName(int code, bool ctrl, bool alt, bool shift) {
    if (code == 46 || code == 8) return noKeyText;
    QString text;
    if (ctrl) text = QStringLiteral("Ctrl");
    if (alt) text += text.isEmpty() ? QStringLiteral("Alt") : QStringLiteral(" + Alt");
    if (shift) text += text.isEmpty() ? QStringLiteral("Shift") : QStringLiteral(" + Shift");
    if (text.isEmpty()) return needModifierText;
    if (code >= 112 && code <= 124) return text + QStringLiteral(" + F") + QString::number(code - 111);
    if ((code >= 65 && code <= 90) || (code >= 48 && code <= 57))
        return text + QStringLiteral(" + ") + QChar(code);
    return text;
}

QString tagOf(const Combo& c) {
    auto flag = [](bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); };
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
    return Combo{n[0], n[1] != 0, n[2] != 0, n[3] != 0};
}

} // namespace hotkey

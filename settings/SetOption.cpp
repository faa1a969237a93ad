#include "settings/SetOption.h"

#include "runtime/Pubstr.h"
#include "shell/SettingsFile.h"
#include "shell/clsIniOp.h"

SetOption::SetOption() {
    setObjectName(QStringLiteral("SetOption"));
    setWindowTitle(QStringLiteral("系统设置"));
}

void SetOption::formLoad() {
    clsIniOp ini;
    ini.setInipath(Pubstr::inAppPath(settingsfile::fileName));
    for (int i = 1; i <= 10; ++i) {
        m_holdings[i - 1] = ini.Getstr(settingsfile::secCang, QStringLiteral("shuliang%1").arg(i), QString());
        m_holdings[i + 9] = ini.Getstr(settingsfile::secCang, QStringLiteral("jiage%1").arg(i), QString());
    }
}

QString SetOption::holdingText(int n) const {
    return n >= 1 && n <= 20 ? m_holdings[n - 1] : QString();
}

#include "settings/Zhuanhuan.h"

Zhuanhuan::Zhuanhuan() {
    setObjectName(QStringLiteral("Zhuanhuan"));
    setWindowTitle(QStringLiteral("美元金 - 本币金 转换"));
}

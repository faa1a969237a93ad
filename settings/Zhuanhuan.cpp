#include "settings/Zhuanhuan.h"

Zhuanhuan::Zhuanhuan() {
    setObjectName(QStringLiteral("Zhuanhuan"));
}

#include "market/Zonghe.h"

Zonghe::Zonghe() {
    setObjectName(QStringLiteral("Zonghe"));
    setWindowTitle(QStringLiteral("综合看盘 Varnelo"));
}

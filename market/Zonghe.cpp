#include "market/Zonghe.h"

Zonghe::Zonghe() {
    setObjectName(QStringLiteral("Zonghe"));
}

#include "market/Zixun.h"

Zixun::Zixun() {
    setObjectName(QStringLiteral("Zixun"));
}

#include "market/Guzhi.h"

Guzhi::Guzhi() {
    setObjectName(QStringLiteral("Guzhi"));
}

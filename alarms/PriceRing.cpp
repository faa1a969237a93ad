#include "alarms/PriceRing.h"

PriceRing::PriceRing() {
    setObjectName(QStringLiteral("PriceRing"));
}

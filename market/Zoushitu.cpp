#include "market/Zoushitu.h"

Zoushitu::Zoushitu() {
    setObjectName(QStringLiteral("Zoushitu"));
}

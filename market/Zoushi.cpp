#include "market/Zoushi.h"

Zoushi::Zoushi() {
    setObjectName(QStringLiteral("Zoushi"));
}

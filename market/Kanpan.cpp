#include "market/Kanpan.h"

Kanpan::Kanpan() {
    setObjectName(QStringLiteral("Kanpan"));
}

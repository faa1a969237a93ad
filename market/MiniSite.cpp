#include "market/MiniSite.h"

MiniSite::MiniSite() {
    setObjectName(QStringLiteral("MiniSite"));
}

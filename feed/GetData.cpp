#include "feed/GetData.h"

GetData::GetData() {
    setObjectName(QStringLiteral("GetData"));
}

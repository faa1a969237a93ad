#include "alarms/DealRecord.h"

DealRecord::DealRecord() {
    setObjectName(QStringLiteral("DealRecord"));
}

#include "settings/SetOption.h"

SetOption::SetOption() {
    setObjectName(QStringLiteral("SetOption"));
    setWindowTitle(QStringLiteral("系统设置"));
}

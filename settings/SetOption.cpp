#include "settings/SetOption.h"

SetOption::SetOption() {
    setObjectName(QStringLiteral("SetOption"));
}

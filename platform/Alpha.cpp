#include "platform/Alpha.h"

#include <QWidget>

void SetWindowAlpha(QWidget* window, int32_t alpha) {
    if (!window || alpha < 0 || alpha > 255) return;
    window->setWindowOpacity(alpha / 255.0);
}

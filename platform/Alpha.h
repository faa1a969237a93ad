#pragma once
// A window's constant opacity, 0 (invisible) to 255 (opaque).

#include <cstdint>

class QWidget;

// A null window or an opacity outside 0..255 leaves the window as it was.
void SetWindowAlpha(QWidget* window, int32_t alpha);

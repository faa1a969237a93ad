/*
 * Measures how far the primary screen's work area stops above the screen's bottom edge, in pixels,
 * then converts that to twips, rounded.
 */
#include "platform/Taskbar.h"

#include "runtime/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

int16_t GetTaskbarHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 0;
    const QRect full = screen->geometry();
    const QRect work = screen->availableGeometry();
    const int strip = (full.y() + full.height()) - (work.y() + work.height());
    return static_cast<int16_t>(std::nearbyint(double(strip) * twips::perPixel));
}

#pragma once
// The chart control's colours and the market window's designed colours are
// 0x00BBGGRR values.

#include <QColor>

// A 0x00BBGGRR colour value as a QColor.
inline QColor colourFromBgr(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

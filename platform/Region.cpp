#include "platform/Region.h"

#include <algorithm>

QRegion roundRectRegion(int width, int height, int ellipseWidth, int ellipseHeight) {
    QRegion region(0, 0, std::max(width, 0), std::max(height, 0));
    const double rx = std::min(ellipseWidth, width) / 2.0;
    const double ry = std::min(ellipseHeight, height) / 2.0;
    if (rx <= 0 || ry <= 0) return region;
    // Row j from the top or bottom edge: how many pixels from the left or right edge lie outside.
    for (int j = 0; j < int(ry + 0.5); ++j) {
        const double dy = (j + 0.5 - ry) / ry;
        int cut = 0;
        for (int i = 0; i < int(rx + 0.5); ++i) {
            const double dx = (i + 0.5 - rx) / rx;
            if (dx * dx + dy * dy <= 1.0) break;
            ++cut;
        }
        if (cut == 0) break;
        for (const int y : {j, height - 1 - j}) {
            region -= QRegion(0, y, cut, 1);
            region -= QRegion(width - cut, y, cut, 1);
        }
    }
    return region;
}

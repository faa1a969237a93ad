#pragma once
// Positions and sizes are kept in twips (15 per pixel at 96 dpi) and converted
// at the Qt boundary.

#include <cmath>
#include <cstdint>

namespace twips {
constexpr int32_t perPixel = 15;
inline int toPx(int32_t twips) {
    return static_cast<int>(std::lround(twips / double(perPixel)));
}
constexpr int32_t fromPx(int px) {
    return static_cast<int32_t>(px) * perPixel;
}
} // namespace twips

#pragma once
// Where a bar under the main bar belongs, and whether the bars keep to the
// topmost band. Positions are in twips.

#include <QString>
#include <cstdint>

namespace barrule {

inline constexpr int32_t barWidth = 4125;
inline constexpr int32_t barHeight = 285;
// A bar's height plus the gap to the next one.
inline constexpr int32_t slotPitch = 305;
// Between the main bar's bottom edge and slot 0.
inline constexpr int32_t firstGap = 20;

// The top edge of a slot under a main bar at mainTop with mainHeight. Slots
// have no upper bound; a top past the 32-bit range is held at its end.
int32_t slotTop(int32_t slot, int32_t mainTop, int32_t mainHeight);

// The setting minialwaystop compared as a number with 1.
bool keepsOnTop(const QString& minialwaystop);

} // namespace barrule

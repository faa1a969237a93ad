/*
 * Computes where a bar's slot lies in twips, and reads the keep-on-top setting as a number.
 */
#include "bars/BarRule.h"

#include "runtime/ValueText.h"

#include <algorithm>
#include <limits>

namespace barrule {

int32_t slotTop(int32_t slot, int32_t mainTop, int32_t mainHeight) {
    // The sum is done in 64 bits so a large slot cannot overflow. For slot 2 under a main bar at
    // top 1000 with height 300: 2*305 + 1000 + 300 + 20 = 1930.
    const int64_t top = int64_t(slot) * slotPitch + (int64_t(mainTop) + mainHeight + firstGap);
    return int32_t(
        std::clamp<int64_t>(top, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool keepsOnTop(const QString& minialwaystop) {
    // Text that is not a number counts as 0, so it never keeps the bars on top.
    return vt::toNumber(minialwaystop).value_or(0.0) == 1.0;
}

} // namespace barrule

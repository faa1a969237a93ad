/*
 * Turns stored text coordinates into a usable bar position and decides the bar's edge docking on
 * each tick. needsCursor runs dockTick with a point no rectangle can contain, so the caller can
 * skip reading the cursor when the result would not change. All bar values are twips, and the
 * window rectangle is in pixels.
 */
#include "shell/Docking.h"

#include "runtime/Step.h"
#include "runtime/ValueText.h"

#include <climits>

namespace docking {

std::optional<Position> repairStored(const QString& mainx, const QString& mainy, int32_t screenWidth,
                                     int32_t screenHeight) {
    if (mainx.isEmpty() || mainy.isEmpty()) return std::nullopt;
    // 800 is the fallback for each coordinate: a conversion that step reports as failed leaves it
    // in place.
    int64_t x = 800, y = 800;
    const bool xRead = step([&] { x = vt::clng(mainx); });
    const bool yRead = step([&] { y = vt::clng(mainy); });
    // For example, with a screen 19200 wide, -5000 or 20000 becomes 800, while -4085 and 19200 are
    // kept.
    if (!xRead || x < -4085 || x > screenWidth) x = 800;
    // For example, with a screen 12000 high, anything above 11000 or below -635 becomes 800. -635
    // is where a 675-high bar docked at the top sits.
    if (!yRead || y > int64_t(screenHeight) - 1000 || y < -635) y = 800;
    return Position{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

bool needsCursor(const Bar& bar, int32_t screenWidth) {
    // A point no window rectangle contains gives the outside outcome.
    const Move outside = dockTick(bar, QPoint(INT_MIN, INT_MIN), screenWidth);
    // These are the docked or off-edge states in which a pointer over the bar pulls it back into
    // view.
    const bool insideRulesApply = bar.top < 0 || bar.left < 0 || bar.left + bar.width >= screenWidth;
    return insideRulesApply || outside != Move{};
}

Move dockTick(const Bar& bar, QPoint c, int32_t screenWidth) {
    Move m;
    const QRect& r = bar.rectPx;
    // Window rectangle edges as the desktop reports them: right and bottom are exclusive.
    const int rLeft = r.x(), rTop = r.y(), rRight = r.x() + r.width(), rBottom = r.y() + r.height();
    // The comparisons are strict, so a cursor on the rectangle's own edge counts as outside, and
    // INT_MIN is never inside.
    const bool inside = rLeft < c.x() && c.x() < rRight && rTop < c.y() && c.y() < rBottom;
    if (inside) {
        if (bar.top < 0) {
            m.top = -10;
            m.show = true;
        } else if (bar.left < 0) {
            m.left = -10;
            m.show = true;
        } else if (bar.left + bar.width >= screenWidth) {
            // This puts the bar's right edge 10 twips past the screen's right edge. For example, a
            // 4125-wide bar on a 19200 screen gets left 15085.
            m.left = screenWidth - bar.width + 10;
            m.show = true;
        }
        return m;
    }
    // The pointer is away, so the bar slides mostly off screen and leaves 40 twips showing. For
    // example, a 675-high bar at the top edge gets top -635. The 4 tolerance is in pixels, because
    // it tests the rectangle.
    if (rTop <= 4) {
        m.top = 40 - bar.height;
    } else if (rLeft > 4) {
        // Only a bar within 4 twips of the right edge docks there; a bar away from every edge gets
        // no move.
        if (bar.left + bar.width >= screenWidth - 4) m.left = screenWidth - 40;
    } else {
        // Reached when the rectangle's left is 4 pixels or less, so the bar docks at the left with
        // 40 twips visible.
        m.left = 40 - bar.width;
    }
    return m;
}

} // namespace docking

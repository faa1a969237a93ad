#pragma once
// The main bar's placement rules, as plain functions: the stored position's
// repair at load and the edge docking of each 50 ms tick.

#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

namespace docking {

struct Position {
    int32_t left;
    int32_t top;
};

// The stored mainx/mainy texts (twips) against the screen size (twips).
// Empty text in either: nullopt, the bar stays where the desktop put it.
// A coordinate off the screen, or one that does not read as a whole number,
// becomes 800.
std::optional<Position> repairStored(const QString& mainx, const QString& mainy, int32_t screenWidth,
                                     int32_t screenHeight);

struct Bar {
    int32_t left, top, width, height; // twips
    QRect rectPx;                     // the window rectangle in pixels
};

struct Move {
    std::optional<int32_t> left;
    std::optional<int32_t> top;
    bool show = false; // show and raise the bar
    bool operator==(const Move&) const = default;
};

// True when the tick's outcome depends on where the cursor is; a bar away
// from every edge and not docked stays put whatever the cursor does.
bool needsCursor(const Bar& bar, int32_t screenWidth);

// One docking tick. Cursor in pixels, screen width in twips.
Move dockTick(const Bar& bar, QPoint cursorPx, int32_t screenWidth);

} // namespace docking

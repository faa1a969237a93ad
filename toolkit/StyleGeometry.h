#pragma once
// Geometry of the borderless window style and of the skinned title strip:
// which resize zone lies under the cursor, which edges and cursor shape it
// stands for, the rectangle a drag in it gives, and where the strip's
// pieces go. Pure functions on screen pixels or twips.

#include <QRect>
#include <QVector>
#include <Qt>

namespace style {

// Resize zones, clockwise from the top edge; -1 elsewhere.
enum Zone : int {
    NoZone = -1,
    Top = 0,
    TopRight = 1,
    Right = 2,
    BottomRight = 3,
    Bottom = 4,
    BottomLeft = 5,
    Left = 6,
    TopLeft = 7,
};

// How near (pixels) the cursor must be to an edge to be in its zone.
inline constexpr int edgeWidth = 5;

// Window rectangle in screen pixels as left, top, right, bottom (right and
// bottom one past the last pixel).
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
    static Rect fromQRect(const QRect& r) {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    // Width and height; an edge dragged past the opposite one gives 0, never a negative size.
    QRect toQRect() const { return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top)); }
};

int hitTest(int x, int y, const Rect& window);
Qt::CursorShape cursorFor(int zone);
Qt::Edges edgesFor(int zone);
// The rectangle a drag started in `zone` on `start` gives with the cursor at x, y:
// only the edges of the zone follow the cursor.
Rect dragRect(int zone, const Rect& start, int x, int y);

// The skinned title strip, in twips.
inline constexpr int stripHeight = 450;
inline constexpr int tileSourceX = 300;
inline constexpr int tileWidth = 300;
inline constexpr int leftPieceWidth = 450;
inline constexpr int rightPieceWidth = 1000;
inline constexpr int captionX = 120;
inline constexpr int captionY = 100;
inline constexpr int closeFromRight = 650;
inline constexpr int minFromRight = 1030;

struct Copy {
    int sourceX;
    int width;
    int targetX;
    bool operator==(const Copy&) const = default;
};
// Copies from the strip picture (its width `pictureWidth`) onto a strip of
// `width`, in drawing order: the tiles, the left end piece, the right end piece.
QVector<Copy> stripPlan(int width, int pictureWidth);

} // namespace style

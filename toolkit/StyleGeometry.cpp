/*
 * Finds which of eight resize zones of a window rectangle lies under the cursor, then maps a zone
 * to a cursor shape and a set of edges. dragRect moves only those edges, so the Zone numbering
 * ties all three together. stripPlan lists the copies that build the skinned title strip from its
 * picture.
 */
#include "toolkit/StyleGeometry.h"

#include <cstdlib>

namespace style {

// Corners are tested before edges, so a point within edgeWidth of two edges is a corner. Points
// just outside the window also count. For the window 0,0,100,100, (3,97) is BottomLeft, (103,50)
// is Right and (6,50) is NoZone.
int hitTest(int x, int y, const Rect& w) {
    auto near = [](int a, int b) { return std::abs(a - b) <= edgeWidth; };
    // An edge zone needs the other coordinate more than edgeWidth inside both ends, which keeps it
    // apart from the corner zones.
    const bool betweenX = w.left + edgeWidth < x && x < w.right - edgeWidth;
    const bool betweenY = w.top + edgeWidth < y && y < w.bottom - edgeWidth;
    if (near(x, w.left) && near(y, w.bottom)) return BottomLeft;
    if (near(y, w.top) && near(x, w.left)) return TopLeft;
    if (near(x, w.right) && near(y, w.bottom)) return BottomRight;
    if (near(x, w.right) && near(y, w.top)) return TopRight;
    if (near(y, w.top) && betweenX) return Top;
    if (near(x, w.right) && betweenY) return Right;
    if (near(y, w.bottom) && betweenX) return Bottom;
    if (near(x, w.left) && betweenY) return Left;
    return NoZone;
}

Qt::CursorShape cursorFor(int zone) {
    switch (zone) {
    case Top:
    case Bottom:
        return Qt::SizeVerCursor;
    case TopRight:
    case BottomLeft:
        return Qt::SizeBDiagCursor;
    case Right:
    case Left:
        return Qt::SizeHorCursor;
    case BottomRight:
    case TopLeft:
        return Qt::SizeFDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

Qt::Edges edgesFor(int zone) {
    switch (zone) {
    case Top:
        return Qt::TopEdge;
    case TopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case Right:
        return Qt::RightEdge;
    case BottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    case Bottom:
        return Qt::BottomEdge;
    case BottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case Left:
        return Qt::LeftEdge;
    case TopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    default:
        return {};
    }
}

Rect dragRect(int zone, const Rect& start, int x, int y) {
    Rect r = start;
    const Qt::Edges e = edgesFor(zone);
    if (e & Qt::TopEdge) r.top = y;
    if (e & Qt::BottomEdge) r.bottom = y;
    if (e & Qt::LeftEdge) r.left = x;
    if (e & Qt::RightEdge) r.right = x;
    return r;
}

QVector<Copy> stripPlan(int width, int pictureWidth) {
    QVector<Copy> plan;
    // The tiles start at one tile width and the last may reach past `width`. For a width of 1000
    // there are 4 tiles at 300, 600, 900 and 1200.
    const int tiles = width / tileWidth + 1;
    for (int i = 1; i <= tiles; ++i)
        plan.append({tileSourceX, tileWidth, tileWidth * i});
    // The end pieces are listed after the tiles so they are drawn over them. The left piece covers
    // 0 to 450, where no tile starts.
    plan.append({0, leftPieceWidth, 0});
    plan.append({pictureWidth - rightPieceWidth, rightPieceWidth, width - rightPieceWidth});
    return plan;
}

} // namespace style

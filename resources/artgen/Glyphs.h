// Vector glyphs of the artwork: the bar's button icons, the function panel's nine icons, the settings
// pages' tab icons, the brand's gold bar and the pointing hand. Each draws into the box it is given.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace glyph {

// Bar buttons, drawn on whole pixels for a crisp look at 1:1.
void dailyInfo(QPainter& p, const QRect& box, QColor ink); // a folded news sheet, 16 x 15 box
void panelOpen(QPainter& p, const QRect& box, QColor ink); // a 3 x 3 grid and a down triangle, 25 x 17 box

// Function panel icons (n = 1..9), coloured, for a box of about 40 x 40 pixels.
void panelIcon(QPainter& p, int n, const QRectF& box);

// Settings page icons (k = 1..5), one ink colour, for a box of about 16 x 16 pixels.
void tabIcon(QPainter& p, int k, const QRectF& box, QColor ink);

// The brand mark: a gold bar seen from slightly above, filling the box's width.
void goldBar(QPainter& p, const QRectF& box);

// A pointing hand in a 32 x 32 box with the fingertip at (6, 0).
void pointingHand(QPainter& p);

} // namespace glyph

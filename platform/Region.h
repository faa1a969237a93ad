#pragma once
// Window regions.

#include <QRegion>

// The rectangle 0, 0, width x height with its four corners rounded by an ellipse of
// ellipseWidth x ellipseHeight pixels: a pixel of a corner lies outside when its centre lies
// outside the ellipse's quarter there. The four corners are cut alike, mirrored, at every size;
// the pixels along the edges between them stay.
QRegion roundRectRegion(int width, int height, int ellipseWidth, int ellipseHeight);

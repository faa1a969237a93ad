#pragma once
// The window manager's "above" band for a window that is already shown: the
// request goes to the window manager (a mapped window's own state property
// is the window manager's to keep). Nothing happens off X11.

class QWidget;

void joinAboveBand(QWidget* window);

#pragma once
// The window manager's "above" band for a window that is already shown: the
// request goes to the window manager (a mapped window's own state property
// is the window manager's to keep). Nothing happens off X11.

class QWidget;

void joinAboveBand(QWidget* window);

// Hands every child window of native window `parent` (windows another
// process placed in it) back to the root window, unmapped, and waits until
// the display server did so: destroying `parent` then leaves them alive.
// Nothing happens off X11.
void releaseChildWindows(unsigned long parent);

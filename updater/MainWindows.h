#pragma once
// The top-level windows of the X display, in the window manager's order,
// for asking a running Varnelo to close.

#include <QList>
#include <QString>

namespace mainwindows {

// The ids of the client windows whose title is exactly title; empty when the
// program does not run on X11.
QList<unsigned long> findByTitle(const QString& title);

// Asks the window to close, as its close box would; false when the request
// could not be sent.
bool postClose(unsigned long window);

} // namespace mainwindows

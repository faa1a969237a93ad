/*
 * Sends X11 requests through the display of Qt's X11 native interface; without that interface both
 * functions do nothing. joinAboveBand asks the window manager for the above state, and
 * releaseChildWindows moves every child of a native window to the root.
 */
#include "platform/WindowBand.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>

namespace {

Display* x11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

void joinAboveBand(QWidget* window) {
    Display* display = x11Display();
    if (!display || !window || !window->windowHandle()) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(window->winId());
    e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1; // add
    e.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
    e.xclient.data.l[2] = 0;
    e.xclient.data.l[3] = 1; // from an application
    // Sent to the root with both substructure masks, where the window manager takes state
    // requests.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XFlush(display);
}

namespace {

// A child that went meanwhile is no error here.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

void releaseChildWindows(unsigned long parent) {
    Display* display = x11Display();
    if (!display || !parent) return;
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // This first sync keeps errors from earlier requests away from the ignoring handler.
    XSync(display, False);
    const XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    if (!XQueryTree(display, Window(parent), &root, &up, &children, &count)) count = 0;
    for (unsigned int i = 0; i < count; ++i) {
        XUnmapWindow(display, children[i]);
        XReparentWindow(display, children[i], root, 0, 0);
    }
    if (children) XFree(children);
    // The second sync makes the server carry out every unmap and reparent, errors included, before
    // the previous handler is put back.
    XSync(display, False);
    XSetErrorHandler(previous);
}

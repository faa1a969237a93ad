/*
 * Finds top-level X11 windows by exact title and asks them to close through the window manager's
 * delete protocol. Every call gets the X display from the running Qt application, so on other
 * platforms or without an application nothing is found and nothing is sent.
 */
#include "updater/MainWindows.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace mainwindows {

namespace {

// nativeInterface returns null when Qt is not using X11, so display() is null and callers return
// early.
Display* display() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Prefers the UTF-8 _NET_WM_NAME, requesting up to 1024 32-bit units, and otherwise falls back to
// the older WM_NAME in the local encoding.
QString titleOf(Display* d, Window w) {
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString title;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == utf8) {
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
    } else {
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name) title = QString::fromLocal8Bit(name);
        if (name) XFree(name);
    }
    // Frees the property data even when its type did not match and the fallback was used.
    if (data) XFree(data);
    return title;
}

// The window manager's client list, or the root's children without one.
QList<Window> topLevel(Display* d) {
    QList<Window> out;
    const Window root = DefaultRootWindow(d);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Format 32 items are returned by Xlib as an array of unsigned long, which is why ids is read
    // with that type.
    if (XGetWindowProperty(d, root, XInternAtom(d, "_NET_CLIENT_LIST", False), 0, 65536, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            out.append(Window(ids[i]));
    }
    if (data) XFree(data);
    // Without a client list, for example with no EWMH window manager, the root's direct children
    // are used instead.
    if (!out.isEmpty()) return out;
    Window rootOut = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(d, root, &rootOut, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i)
            out.append(children[i]);
        if (children) XFree(children);
    }
    return out;
}

} // namespace

QList<unsigned long> findByTitle(const QString& title) {
    QList<unsigned long> out;
    Display* d = display();
    if (!d) return out;
    for (Window w : topLevel(d))
        if (titleOf(d, w) == title) out.append(w);
    return out;
}

bool postClose(unsigned long window) {
    Display* d = display();
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW, as a close box would send.
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(d, window, False, NoEventMask, &e) != 0;
    // Flushes the event to the server now instead of leaving it queued in Xlib's output buffer.
    XFlush(d);
    return sent;
}

} // namespace mainwindows

/* A small X client for the hot-key tests.
 *
 *   xgrabkey KEYSYM MODS [caps]   grabs the key on the root window with the
 *                                 modifiers ("ctrl+alt", "ctrl", "none", ...),
 *                                 only the Caps Lock variant with "caps";
 *   xgrabkey --window NAME        maps a window of that name.
 *
 * Prints "held" once it holds the grab or shows the window, "refused" (and
 * ends with status 1) when the server refuses the grab. It keeps what it holds
 * until its standard input closes.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

static int refused = 0;

static int onError(Display* display, XErrorEvent* event) {
    (void)display;
    if (event->error_code == BadAccess) refused = 1;
    return 0;
}

static unsigned parseModifiers(const char* text) {
    unsigned m = 0;
    if (strstr(text, "ctrl")) m |= ControlMask;
    if (strstr(text, "alt")) m |= Mod1Mask;
    if (strstr(text, "shift")) m |= ShiftMask;
    return m;
}

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(NULL);
    if (!display || argc < 3) {
        fprintf(stderr, "usage: xgrabkey KEYSYM MODS [caps] | --window NAME\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    if (strcmp(argv[1], "--window") == 0) {
        Window w = XCreateSimpleWindow(display, root, 300, 300, 200, 100, 0, 0, 0xffffff);
        XStoreName(display, w, argv[2]);
        XMapWindow(display, w);
        XSync(display, False);
    } else {
        KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argv[1]));
        unsigned mods = parseModifiers(argv[2]);
        if (argc > 3 && strcmp(argv[3], "caps") == 0) mods |= LockMask;
        XSetErrorHandler(onError);
        XGrabKey(display, code, mods, root, True, GrabModeAsync, GrabModeAsync);
        XSync(display, False);
        if (refused || code == 0) {
            printf("refused\n");
            fflush(stdout);
            XCloseDisplay(display);
            return 1;
        }
    }
    printf("held\n");
    fflush(stdout);
    while (getchar() != EOF) {
    }
    XCloseDisplay(display);
    return 0;
}

#include "platform/GlobalHotKey.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <utility>

// Xlib last: its macros (None, Bool, KeyPress, ...) clash with Qt names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Errors of the requests between checkedBegin() and checkedEnd() on one
// display are recorded instead of ending the program.
Display* g_checkedDisplay = nullptr;
int g_checkedError = 0;
XErrorHandler g_previousHandler = nullptr;

int recordError(Display* display, XErrorEvent* event) {
    if (display == g_checkedDisplay) {
        if (!g_checkedError) g_checkedError = event->error_code;
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, event) : 0;
}

void checkedBegin(Display* display) {
    XSync(display, False);
    g_checkedDisplay = display;
    g_checkedError = 0;
    g_previousHandler = XSetErrorHandler(recordError);
}

// The first error code met since checkedBegin(), 0 for none.
int checkedEnd(Display* display) {
    XSync(display, False);
    XSetErrorHandler(g_previousHandler);
    g_previousHandler = nullptr;
    g_checkedDisplay = nullptr;
    return g_checkedError;
}

constexpr unsigned comboMask = ControlMask | Mod1Mask | ShiftMask;

unsigned xModifiers(int modifiers) {
    unsigned m = 0;
    if (modifiers & HotKeyGrab::modCtrl) m |= ControlMask;
    if (modifiers & HotKeyGrab::modAlt) m |= Mod1Mask;
    if (modifiers & HotKeyGrab::modShift) m |= ShiftMask;
    return m;
}

} // namespace

GlobalHotKey::GlobalHotKey() {
    // Only a program that shows its windows on X has an X desktop to grab on.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    m_display = XOpenDisplay(nullptr);
    if (!m_display) return;
    m_root = DefaultRootWindow(m_display);
    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display), QSocketNotifier::Read);
    m_notifier->setEnabled(false);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readEvents(true); });
}

GlobalHotKey::~GlobalHotKey() {
    if (!m_display) return;
    m_notifier.reset();
    for (const Grabbed& g : m_grabbed)
        ungrabVariants(g.keycode, g.modifiers);
    XCloseDisplay(m_display);
}

unsigned long GlobalHotKey::keysymOf(int vk) {
    if (vk >= 65 && vk <= 90) return XK_a + (vk - 65);
    if (vk >= 48 && vk <= 57) return XK_0 + (vk - 48);
    if (vk >= 96 && vk <= 105) return XK_KP_0 + (vk - 96);
    if (vk >= 112 && vk <= 135) return XK_F1 + (vk - 112);
    static const std::pair<int, unsigned long> table[] = {
        {8, XK_BackSpace},
        {9, XK_Tab},
        {13, XK_Return},
        {19, XK_Pause},
        {20, XK_Caps_Lock},
        {27, XK_Escape},
        {32, XK_space},
        {33, XK_Prior},
        {34, XK_Next},
        {35, XK_End},
        {36, XK_Home},
        {37, XK_Left},
        {38, XK_Up},
        {39, XK_Right},
        {40, XK_Down},
        {44, XK_Print},
        {45, XK_Insert},
        {46, XK_Delete},
        {91, XK_Super_L},
        {93, XK_Menu},
        {106, XK_KP_Multiply},
        {107, XK_KP_Add},
        {108, XK_KP_Separator},
        {109, XK_KP_Subtract},
        {110, XK_KP_Decimal},
        {111, XK_KP_Divide},
        {144, XK_Num_Lock},
        {145, XK_Scroll_Lock},
        {186, XK_semicolon},
        {187, XK_equal},
        {188, XK_comma},
        {189, XK_minus},
        {190, XK_period},
        {191, XK_slash},
        {192, XK_grave},
        {219, XK_bracketleft},
        {220, XK_backslash},
        {221, XK_bracketright},
        {222, XK_apostrophe},
    };
    for (const auto& [code, keysym] : table)
        if (code == vk) return keysym;
    return 0;
}

unsigned GlobalHotKey::numLockMask() const {
    unsigned mask = 0;
    const KeyCode numLock = XKeysymToKeycode(m_display, XK_Num_Lock);
    if (XModifierKeymap* map = XGetModifierMapping(m_display)) {
        for (int mod = 0; mod < 8 && numLock; ++mod)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (map->modifiermap[mod * map->max_keypermod + k] == numLock) mask = 1u << mod;
        XFreeModifiermap(map);
    }
    return mask;
}

bool GlobalHotKey::grab(int id, int virtualKey, int modifiers) {
    if (!m_display) return false;
    const KeySym keysym = keysymOf(virtualKey);
    // Key code 0 would be AnyKey: the whole keyboard.
    const KeyCode keycode = keysym ? XKeysymToKeycode(m_display, keysym) : 0;
    if (keycode == 0) return false;
    const unsigned mods = xModifiers(modifiers);
    const unsigned numLock = numLockMask();
    checkedBegin(m_display);
    for (const unsigned lock : {0u, unsigned(LockMask), numLock, LockMask | numLock})
        XGrabKey(m_display, keycode, mods | lock, m_root, True, GrabModeAsync, GrabModeAsync);
    if (checkedEnd(m_display) != 0) {
        // Some variant is held by another client: give back those we got.
        ungrabVariants(keycode, mods);
        return false;
    }
    m_grabbed.push_back({id, keycode, mods});
    // The sync may have queued events without waking the notifier.
    if (m_listening && m_notifier)
        QTimer::singleShot(0, m_notifier.get(), [this] { readEvents(m_listening); });
    return true;
}

void GlobalHotKey::ungrabVariants(unsigned keycode, unsigned modifiers) {
    const unsigned numLock = numLockMask();
    checkedBegin(m_display);
    for (const unsigned lock : {0u, unsigned(LockMask), numLock, LockMask | numLock})
        XUngrabKey(m_display, keycode, modifiers | lock, m_root);
    checkedEnd(m_display);
}

void GlobalHotKey::release(int id) {
    const auto it =
        std::find_if(m_grabbed.begin(), m_grabbed.end(), [id](const Grabbed& g) { return g.id == id; });
    if (it == m_grabbed.end()) return;
    const Grabbed g = *it;
    m_grabbed.erase(it);
    // Another id may hold the same key (two codes for one key): keep its grab.
    const bool shared = std::any_of(m_grabbed.begin(), m_grabbed.end(), [&g](const Grabbed& o) {
        return o.keycode == g.keycode && o.modifiers == g.modifiers;
    });
    if (!shared) ungrabVariants(g.keycode, g.modifiers);
}

void GlobalHotKey::setListening(bool on) {
    m_listening = on;
    if (!m_display) return;
    // Presses that came while nobody listened are lost.
    if (on) readEvents(false);
    m_notifier->setEnabled(on);
}

void GlobalHotKey::readEvents(bool deliver) {
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (!deliver || event.type != KeyPress) continue;
        // A press while a modal window of the program is open is dropped.
        if (QApplication::activeModalWidget()) continue;
        const unsigned keycode = event.xkey.keycode;
        const unsigned mods = event.xkey.state & comboMask;
        const auto it = std::find_if(m_grabbed.begin(), m_grabbed.end(), [&](const Grabbed& g) {
            return g.keycode == keycode && g.modifiers == mods;
        });
        if (it != m_grabbed.end() && pressed) {
            // The handler may release grabs or stop listening.
            pressed(it->id);
            if (!m_listening) return;
        }
    }
}

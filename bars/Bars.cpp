/*
 * Maps the dialog's bar indexes to bar windows through a fixed table of window names and accessor
 * pairs. One accessor may create the window, the other only looks it up. boxChanged and resetDone
 * keep Pubstr::barCount in step with the ticked boxes, because setPosition takes that count as the
 * next slot. applyTopmost stores the setting and puts visible bars on top again.
 */
#include "bars/Bars.h"

#include "runtime/Pubstr.h"

#include <QTimer>

namespace bars {

namespace {

template <class T> BarWindow* getBar() {
    return windows::get<T>();
}
template <class T> BarWindow* findBar() {
    return windows::isLoaded<T>() ? windows::get<T>() : nullptr;
}

// Each entry holds a bar's window name, which indexOf matches, and two accessors, so a caller
// chooses whether a lookup may create the window.
struct Entry {
    const char* window;
    BarWindow* (*get)();
    BarWindow* (*find)();
};
#define VARNELO_BAR(Name)                                                                                    \
    { #Name, &getBar < Name>, &findBar < Name> }
// The order follows the dialog's boxes. Entries 17 and 18 must stay Fudongyingkui and Buchong,
// because boxChanged casts on fudongyingkuiIndex and buchongIndex.
const Entry entries[barTotal] = {
    VARNELO_BAR(Dmeizhi),     VARNELO_BAR(Dyuanyou),      VARNELO_BAR(Dbaiyin),     VARNELO_BAR(Douyuan),
    VARNELO_BAR(Driyuan),     VARNELO_BAR(Druilang),      VARNELO_BAR(Ddaoqiongsi), VARNELO_BAR(Dnazhi),
    VARNELO_BAR(Dbiaopu),     VARNELO_BAR(Dfushi),        VARNELO_BAR(Dcac),        VARNELO_BAR(Ddax),
    VARNELO_BAR(Dshangzheng), VARNELO_BAR(Dshenzheng),    VARNELO_BAR(Dhengsheng),  VARNELO_BAR(Drijing),
    VARNELO_BAR(Djiaquan),    VARNELO_BAR(Fudongyingkui), VARNELO_BAR(Buchong),
};
#undef VARNELO_BAR

// The order in which the dialog's apply puts the visible bars on top.
const char* const applyOrder[barTotal] = {
    "Buchong",    "Dbaiyin",     "Dbiaopu",    "Dcac",     "Ddaoqiongsi",   "Ddax",    "Dfushi",
    "Dhengsheng", "Djiaquan",    "Dmeizhi",    "Dnazhi",   "Douyuan",       "Drijing", "Driyuan",
    "Druilang",   "Dshangzheng", "Dshenzheng", "Dyuanyou", "Fudongyingkui",
};

// An exact, case-sensitive name match. Any other name gives -1, which bar and loadedBar turn into
// nullptr.
int indexOf(const QString& window) {
    for (int i = 0; i < barTotal; ++i)
        if (window == QLatin1String(entries[i].window)) return i;
    return -1;
}

} // namespace

BarWindow* bar(int index) {
    return index >= 0 && index < barTotal ? entries[index].get() : nullptr;
}

BarWindow* bar(const QString& window) {
    return bar(indexOf(window));
}

BarWindow* loadedBar(int index) {
    return index >= 0 && index < barTotal ? entries[index].find() : nullptr;
}

const char* barWindow(int index) {
    return index >= 0 && index < barTotal ? entries[index].window : nullptr;
}

void boxChanged(int index, bool ticked) {
    BarWindow* b = bar(index);
    if (!b) return;
    // This runs before the ticked test, so even a cleared box briefly shows and raises its bar
    // before hiding it.
    b->onTop();
    if (ticked) {
        b->setPosition();
        // The static_cast holds only because entry 18 is Buchong's.
        if (index == buchongIndex) static_cast<Buchong*>(b)->showInfo();
        b->show();
        b->followTimer()->start();
    } else {
        b->hide();
        // Only the counter drops; bars already placed keep their slots.
        Pubstr::barCount -= 1;
    }
    if (index == fudongyingkuiIndex) static_cast<Fudongyingkui*>(b)->Changit();
}

void resetDone() {
    Pubstr::barCount = 0;
}

void applyTopmost(bool keepOnTop) {
    Pubstr::minialwaystop = keepOnTop ? QStringLiteral("1") : QStringLiteral("0");
    for (const char* window : applyOrder) {
        // Uses loadedBar so that a bar never created is not created just to be raised.
        BarWindow* b = loadedBar(indexOf(QLatin1String(window)));
        if (b && b->isVisible()) b->onTop();
    }
}

} // namespace bars

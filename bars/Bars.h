#pragma once
// The nineteen bars under the main bar as the settings dialog drives them:
// by index in the order of the dialog's boxes, 0..16 the instrument bars
// (Check1..Check17), 17 the profit-and-loss bar (Check25), 18 the
// supplementary bar (Check26).

#include "bars/BarWindow.h"
#include "bars/Buchong.h"
#include "bars/Fudongyingkui.h"
#include "bars/InstrumentBar.h"

#include <QString>

namespace bars {

inline constexpr int barTotal = 19;
inline constexpr int fudongyingkuiIndex = 17;
inline constexpr int buchongIndex = 18;

// The bar of an index, created hidden when needed; nullptr outside 0..18.
BarWindow* bar(int index);
// The bar of a window name; nullptr for a name that is no bar.
BarWindow* bar(const QString& window);
// The bar of an index when it exists; never creates.
BarWindow* loadedBar(int index);
// The window name of an index; nullptr outside 0..18.
const char* barWindow(int index);

// What a change of a bar box's value does to its bar (all but disabling the box):
//  - onTop;
//  - ticked: setPosition, (Buchong: showInfo,) show, start the follow timer;
//  - cleared: hide, barCount lowered by one (the follow timer keeps running);
//  - the profit-and-loss bar then recalculates (Changit) in both cases.
void boxChanged(int index, bool ticked);

// The end of the dialog's reset, after its boxes were cleared: barCount = 0.
void resetDone();

// The dialog's apply: minialwaystop becomes "1" or "0", then every visible bar
// is put on top again, in a fixed order.
void applyTopmost(bool keepOnTop);

} // namespace bars

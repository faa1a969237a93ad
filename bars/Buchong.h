#pragma once
// The supplementary-information bar: one line with the figures of the chosen
// bank's quote that the main bar leaves out, over a picture by the direction
// of the day's change. It refreshes every 5 seconds, shown or not; a double
// click on the bar (not on its text) closes it and frees a slot.

#include "bars/BarWindow.h"

class QLabel;
class QTimer;

class Buchong final : public BarWindow {
    Q_OBJECT
public:
    Buchong();

    // Rebuilds the text, the tooltip and the picture from the shared quote values.
    void showInfo();

    QLabel* Label1 = nullptr;
    QTimer* Timer1 = nullptr; // follow, 50 ms
    QTimer* Timer2 = nullptr; // showInfo, 5 s

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

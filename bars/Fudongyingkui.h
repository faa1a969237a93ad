#pragma once
// The profit-and-loss bar: the floating profit or loss of the user's gold
// holding, the quantity held and the average buying price, recalculated every
// 2 seconds from the settings dialog's holding boxes (as typed, applied or
// not), over a picture by the sign of the figure shown.

#include "bars/BarWindow.h"

#include <cstdint>

class QLabel;
class QTimer;

class Fudongyingkui final : public BarWindow {
    Q_OBJECT
public:
    Fudongyingkui();

    // Sums the holding boxes into totalQty and totalCost.
    void Countit();
    // Countit, then the three figures and the picture.
    void Changit();

    int64_t totalQty() const { return m_totalQty; }
    double totalCost() const { return m_totalCost; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr; // profit or loss
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr; // quantity
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr; // average price
    QTimer* Timer1 = nullptr; // Changit, 2 s
    QTimer* Timer2 = nullptr; // follow, 50 ms

private:
    int64_t m_totalQty = 0;
    double m_totalCost = 0;
};

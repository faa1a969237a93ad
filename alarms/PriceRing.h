#pragma once
// The alarm window.

#include "runtime/Windows.h"

class QGroupBox;
class QLabel;

class PriceRing : public Form {
    Q_OBJECT
public:
    PriceRing();

    // The bank's buy and sell prices, written by every price display once the
    // window has been loaded: yuan (Frame2) and dollar (Frame3) pairs.
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label7 = nullptr;  // yuan buy
    QLabel* Label8 = nullptr;  // yuan sell
    QLabel* Label10 = nullptr; // dollar buy
    QLabel* Label9 = nullptr;  // dollar sell
};

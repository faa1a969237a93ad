#pragma once
// The alarm window.

#include "runtime/Windows.h"

class PriceRing : public Form {
    Q_OBJECT
public:
    PriceRing();
};

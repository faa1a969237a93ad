#pragma once
// The trade-journal window.

#include "runtime/Windows.h"

class DealRecord : public Form {
    Q_OBJECT
public:
    DealRecord();
};

#pragma once
// The index browser window.

#include "runtime/Windows.h"

class Guzhi : public Form {
    Q_OBJECT
public:
    Guzhi();
};

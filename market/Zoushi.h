#pragma once
// The chart-image window.

#include "runtime/Windows.h"

class Zoushi : public Form {
    Q_OBJECT
public:
    Zoushi();
};

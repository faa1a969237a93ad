#pragma once
// The market window.

#include "runtime/Windows.h"

class Zonghe : public Form {
    Q_OBJECT
public:
    Zonghe();
};

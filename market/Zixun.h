#pragma once
// The information browser window.

#include "runtime/Windows.h"

class Zixun : public Form {
    Q_OBJECT
public:
    Zixun();
};

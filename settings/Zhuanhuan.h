#pragma once
// The gold-price converter.

#include "runtime/Windows.h"

class Zhuanhuan : public Form {
    Q_OBJECT
public:
    Zhuanhuan();
};

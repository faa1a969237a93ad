#pragma once
// The quote-detail window.

#include "runtime/Windows.h"

class Zoushitu : public Form {
    Q_OBJECT
public:
    Zoushitu();
};

#pragma once
// The daily-information popup.

#include "runtime/Windows.h"

class MiniSite : public Form {
    Q_OBJECT
public:
    MiniSite();
};

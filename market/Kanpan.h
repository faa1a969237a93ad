#pragma once
// The market-watcher window.

#include "runtime/Windows.h"

class Kanpan : public Form {
    Q_OBJECT
public:
    Kanpan();
};

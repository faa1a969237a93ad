#pragma once
// The settings dialog.

#include "runtime/Windows.h"

class SetOption : public Form {
    Q_OBJECT
public:
    SetOption();
};

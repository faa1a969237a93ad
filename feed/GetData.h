#pragma once
// The hidden feed window. Loading it starts the quote feed.

#include "runtime/Windows.h"

class GetData : public Form {
    Q_OBJECT
public:
    GetData();
};

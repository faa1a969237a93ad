#pragma once
// The trade-journal window: tells the user the feature is coming.

#include "runtime/Windows.h"

class QLabel;

class DealRecord : public Form {
    Q_OBJECT
public:
    DealRecord();

    QLabel* Label1 = nullptr;
};

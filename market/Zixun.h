#pragma once
// The information window: financial calendar, economic data of many
// countries, gold ETF holdings.

#include "market/InfoBrowser.h"

class Zixun : public InfoBrowser {
    Q_OBJECT
public:
    Zixun();
};

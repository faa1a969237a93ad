#pragma once
// The index window: global stock indices, live market talk, Shanghai Gold
// Exchange quotes.

#include "market/InfoBrowser.h"

class Guzhi : public InfoBrowser {
    Q_OBJECT
public:
    Guzhi();
};

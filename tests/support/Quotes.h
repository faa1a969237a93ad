#pragma once
// Puts the bank-gold quote values, the instrument records and the dollar rate
// back to their start state (nothing received yet), for tests that share a process.

#include "runtime/Pubstr.h"

inline void clearQuoteValues() {
    using namespace Pubstr;
    for (QVariant* v : {&icbcTime,     &icbcCny,      &cnyHigh,        &cnyLow,      &icbcUsd,    &usdHigh,
                        &usdLow,       &bocTime,      &bocCny,         &bocUsd,      &ccb95,      &ccb99,
                        &icbcCnyOpen,  &bocCnyOpen,   &ccb95Open,      &guojiTime,   &guojiCny,   &guojiUsd,
                        &guojiCnyOpen, &guojiUsdOpen, &guojiCnyChange, &guojiCnyPct, &guojiUsdPct})
        *v = QVariant();
    ccbTime.clear();
    icbcUsdOpen = bocUsdOpen = ccb99Open = guojiUsdChange = 0.0;
    instrumentQuotes = {};
    usdCnyRate = QString();
}

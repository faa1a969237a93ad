#pragma once
// The settings dialog.

#include "runtime/Windows.h"

#include <QString>
#include <array>

class SetOption : public Form {
    Q_OBJECT
public:
    SetOption();

    void formLoad() override;

    // The holding boxes as they read now: 1..10 the quantities of lines 1..10,
    // 11..20 their prices; "" outside 1..20.
    QString holdingText(int n) const;

private:
    std::array<QString, 20> m_holdings;
};

#pragma once
// Sets or clears the address that receives e-mail alerts.

#include "alarms/ContactDialog.h"

class QLabel;
class QLineEdit;

class SetEmail : public ContactDialog {
    Q_OBJECT
public:
    SetEmail();
    void formLoad() override;

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;

    void Command1_Click();
};

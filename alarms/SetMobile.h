#pragma once
// Sets or clears the mobile number and the messaging-service password that SMS
// alerts use. The password is stored protected and never shown again.

#include "alarms/ContactDialog.h"

class QLabel;
class QLineEdit;

class SetMobile : public ContactDialog {
    Q_OBJECT
public:
    SetMobile();
    void formLoad() override;

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;

    void Command1_Click();
};

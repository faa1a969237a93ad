#pragma once
// What the two contact dialogs share: a borderless 5655 x 2535 twips window
// with its background picture, placed 500 twips below the alarm window's top
// and 5000 twips right of its left edge, with the buttons "设  置" and "取  消".

#include "runtime/Windows.h"

class QPushButton;

class ContactDialog : public Form {
    Q_OBJECT
public:
    ContactDialog();

    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    // Places the dialog by the alarm window and the buttons at their design places.
    void placeFrame(int buttonLeft1, int buttonLeft2, int buttonTop, int buttonWidth);
    void paintEvent(QPaintEvent* event) override;
    // Closes the dialog (both buttons end with it).
    void close();
};

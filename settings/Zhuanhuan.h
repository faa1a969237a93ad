#pragma once
// The gold-price converter: a US dollar per ounce price and a yuan per gram
// price that follow each other at the feed's dollar rate.

#include "runtime/Windows.h"
#include "settings/GoldConverter.h"

class QLabel;
class QLineEdit;

class Zhuanhuan : public Form {
    Q_OBJECT
public:
    Zhuanhuan();
    void formLoad() override;
    void formUnload(bool& cancel) override;

    QLabel* Label8 = nullptr;
    QLineEdit* Text1 = nullptr; // dollars per ounce
    QLineEdit* Text2 = nullptr; // yuan per gram

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Both boxes show what the converter holds.
    void showBoxes();

    GoldConverter m_converter;
    bool m_placed = false;
};

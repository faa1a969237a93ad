#pragma once
// The settings dialog's quotes page: the bank and display type of the main
// bar, the two refresh intervals, the ICBC VIP login and the two spreads.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

class QuotesPage : public QWidget {
    Q_OBJECT
public:
    explicit QuotesPage(QWidget* dialog);

    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QCheckBox* Check23 = nullptr;
    QLineEdit* Text21 = nullptr; // the yuan spread, whole
    QLineEdit* Text22 = nullptr; // the dollar spread, whole
};

#pragma once
// The settings dialog's display page: the bar's skin and opacity, start with
// the session, the tray icon and its prices, the bars' z-order, the bank logo,
// the price colours and the market watcher's embedded program.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSlider;

class DisplayPage : public QWidget {
    Q_OBJECT
public:
    explicit DisplayPage(QWidget* dialog);

    QComboBox* Combo5 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QSlider* Slider1 = nullptr;
    QCheckBox* Check18 = nullptr;
    QCheckBox* Check19 = nullptr;
    QCheckBox* Check28 = nullptr;
    QCheckBox* Check20 = nullptr;
    QCheckBox* Check21 = nullptr;
    QCheckBox* Check24 = nullptr;
    QCheckBox* Check27 = nullptr;
    QCheckBox* Check29 = nullptr;
};

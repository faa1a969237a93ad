#pragma once
// The settings dialog's proxy page: the named proxy the fetching windows use.

#include <QWidget>

class QCheckBox;
class QLineEdit;

class ProxyPage : public QWidget {
    Q_OBJECT
public:
    explicit ProxyPage(QWidget* dialog);

    QCheckBox* Check22 = nullptr;
    QLineEdit* Text23 = nullptr; // address
    QLineEdit* Text24 = nullptr; // port
    QLineEdit* Text25 = nullptr; // user name
    QLineEdit* Text26 = nullptr; // password, masked
};

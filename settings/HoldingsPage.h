#pragma once
// The settings dialog's holdings page: ten purchase lines of quantity and buy
// price, the held instrument, and the buttons that empty and store the lines.
// The profit-and-loss bar reads the twenty boxes directly, stored or not.

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class HoldingsPage : public QWidget {
    Q_OBJECT
public:
    explicit HoldingsPage(QWidget* dialog);

    // Box 1..20: quantities Text1..Text10, then prices Text11..Text20.
    QLineEdit* Text(int box) const;
    // The box's text as it stands; "" for a box number out of range.
    QString holdingText(int box) const;
    // The twenty texts in box order.
    QStringList holdingTexts() const;

    QComboBox* Combo11 = nullptr;
    QLabel* Label43 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command2_Click();
    void Command3_Click();

    std::array<QLineEdit*, 20> m_boxes{};
};

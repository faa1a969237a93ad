#pragma once
// The settings dialog's bars page: one box per extra bar under the main bar.
// A box acts at once: ticking it shows its bar in the next free slot and greys
// the box out; only the reset button unticks the boxes and hides the bars.

#include <QWidget>
#include <array>

class QCheckBox;
class QPushButton;

class BarsPage : public QWidget {
    Q_OBJECT
public:
    explicit BarsPage(QWidget* dialog);

    // The nineteen boxes in the reset's order: Check1..Check17, Check25, Check26
    // (index i shows bars::bar(i)).
    static constexpr int boxCount = 19;
    QCheckBox* box(int index) const { return m_boxes[index]; }

    QCheckBox* Check(int number) const; // Check1..17, 25, 26 by number; nullptr otherwise
    QPushButton* Command1 = nullptr;

private:
    void barBoxClick(int index, bool ticked);
    void Command1_Click();

    std::array<QCheckBox*, boxCount> m_boxes{};
};

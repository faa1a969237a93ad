#pragma once
// The dollar/yuan gold-price converter's two boxes: the dollar box (US dollars
// per ounce) and the yuan box (yuan per gram). Writing either box converts it
// into the other at the rate of that moment; two guards keep the boxes from
// converting each other back and forth, and a box whose leading number is 0
// empties the other one.

#include <QString>
#include <functional>

class GoldConverter {
public:
    // Grams in a troy ounce, as the converters have always used it.
    static constexpr double gramsPerOunce = 31.1034;

    // rate: the dollar-to-yuan rate as the feed sent it, asked afresh at each
    // conversion; an empty text while none has arrived.
    explicit GoldConverter(std::function<QString()> rate);

    // The user's text in a box. A text equal to the box's changes nothing.
    void setDollar(const QString& text) { write(0, text); }
    void setYuan(const QString& text) { write(1, text); }

    const QString& dollar() const { return m_text[0]; }
    const QString& yuan() const { return m_text[1]; }

private:
    void write(int box, const QString& text);
    void dollarChanged();
    void yuanChanged();

    std::function<QString()> m_rate;
    QString m_text[2];
    bool lockText1 = false; // the yuan box is writing the dollar box
    bool lockText2 = false; // the dollar box is writing the yuan box
};

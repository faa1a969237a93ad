#pragma once
// What the nineteen thin bars under the main bar have in common: a borderless
// 275 x 19 tool window over a trend picture that takes the next free slot under
// the main bar, follows the main bar with a 50 ms timer and keeps to the
// topmost band when the setting minialwaystop asks it to.

#include "runtime/Windows.h"

#include <cstdint>

class QFont;
class QLabel;
class QTimer;

class BarWindow : public Form {
    Q_OBJECT
public:
    BarWindow();

    // Takes slot barCount, moves the bar there and raises barCount by one.
    void setPosition();
    // Puts the bar in the topmost band when minialwaystop is 1 (an earlier
    // call's band is never taken back), then shows and raises it.
    void onTop();

    // The slot of the last setPosition (0 before the first).
    int32_t barSlot() const { return m_barSlot; }
    // Timer1, or Timer2 on the profit-and-loss bar.
    QTimer* followTimer() const { return m_follow; }

    // The background: a trend picture, by number (108 green, 109 red, 110 blue).
    int Picture() const { return m_picture; }
    void setPicture(int bitmap);

protected:
    // Makes a 50 ms follow timer under the given name, stopped.
    QTimer* makeFollowTimer(const char* name);
    // Moves the bar back to its slot; does nothing when it is there.
    virtual void followTick();
    // The topmost branch of onTop.
    void joinTopmost();
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t m_barSlot = 0;
    QTimer* m_follow = nullptr;
    int m_picture = 0;
};

namespace bars {
// The bars' label fonts: "宋体" 9 pt for names, "Arial" 9 pt for figures.
QFont songti(bool bold);
QFont arial();
// A white plain-text label over the picture, placed in twips; text taller
// than its design box is not cut at the bottom.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, int left,
                  int top, int width, int height);

// Trend picture numbers.
inline constexpr int pictureFall = 108;
inline constexpr int pictureRise = 109;
inline constexpr int pictureFlat = 110;
} // namespace bars

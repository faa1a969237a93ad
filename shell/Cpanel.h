#pragma once
// The function panel: a square borderless window of nine picture buttons just
// below the main bar. It follows the bar every 10 ms, lights the button under
// the mouse, and while it is the active window the bar does not dock.

#include "runtime/Windows.h"

class QLabel;
class QTimer;

class Cpanel : public Form {
    Q_OBJECT
public:
    static constexpr int buttons = 9;

    Cpanel();

    void formLoad() override;
    void formUnload(bool& cancel) override;

    // The button picture controls, 1 to 9.
    QLabel* Image(int n) const { return m_images[n - 1]; }
    QTimer* Timer1 = nullptr;

    // Runs button n's action, then hides the panel.
    void click(int n);
    // Places the panel under the bar.
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hover(int n);
    void openKanpan();

    QLabel* m_images[buttons] = {};
};

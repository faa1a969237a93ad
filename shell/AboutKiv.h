#pragma once
// The About box. It doubles as the host of the program's one popup menu
// (mpop), which the bar and the tray icon pop up; the first popup creates
// the box hidden. The menu's entries form three arrays sharing one index
// space: mpops (the top level), mpops2 (the copy submenu, 9 to 14) and
// mpops3 (the net-banking submenu, 17 to 20).

#include "runtime/Windows.h"

class QAction;
class QLabel;
class QMenu;

class AboutKiv : public Form {
    Q_OBJECT
public:
    static constexpr int itemCount = 31;

    AboutKiv();

    QMenu* mpop = nullptr;
    QLabel* Label7 = nullptr;

    // The menu entry of an index (separators included), for the handlers and tests.
    QAction* item(int index) const { return m_items[index]; }

    void mPops_Click(int index);
    void mPops2_Click(int index);
    void mPops3_Click(int index);

    // Pops the menu up at a point on the screen.
    void popupAt(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void exitProgram();

    QAction* m_items[itemCount] = {};
};
